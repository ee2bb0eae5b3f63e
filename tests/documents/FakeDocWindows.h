#pragma once

#include "documents/DocDispatcher.h"
#include "documents/DocWindowFactory.h"
#include "docwindow/core/DocFormCoreFixture.h"
#include "model/Doc.h"

#include <algorithm>
#include <memory>
#include <vector>

// Windows as the main window makes them, without widgets: a made window becomes the active
// one, and a closed document is freed at once (there is no late deletion to wait for).
// With Logic set, each window carries the real close query.
class TFakeWindows : public TDocWindowFactory
{
public:
    void CreateWindow(TDoc& doc, bool maximized) override
    {
        Created.push_back({ &doc, maximized });
        if (Logic)
            Forms.push_back(std::make_unique<TCoreDocForm>(doc, Host));
        doc.DocForm = Logic ? static_cast<TDocFormServices*>(Forms.back().get()) : &Placeholder;
        SetActiveDoc(&doc);
    }
    void DestroyWindow(std::unique_ptr<TDoc> doc, bool closeWindow) override
    {
        Destroyed.push_back({ doc.get(), closeWindow });
        doc->DocForm = nullptr;
        // As the real windows do, the document may live on until its window is gone.
        if (KeepClosedDocuments)
            Closing.push_back(std::move(doc));
    }
    void ShowWindow(TDoc& doc, bool maximized) override
    {
        const bool hidden = doc.DocForm != nullptr;
        if (!hidden) {
            CreateWindow(doc, maximized);
            return;
        }
        Hidden.erase(std::remove(Hidden.begin(), Hidden.end(), &doc), Hidden.end());
        SetActiveDoc(&doc);
    }
    void HideWindow(TDoc& doc) override { Hidden.push_back(&doc); }
    bool IsActiveWindow(const TDoc& doc) const override { return GetActiveDoc() == &doc; }
    bool IsMaximized(const TDoc&) const override { return Maximized; }

    struct TCall
    {
        const TDoc* Doc;
        bool Flag;
    };
    std::vector<TCall> Created;
    std::vector<TCall> Destroyed;
    std::vector<const TDoc*> Hidden;
    bool KeepClosedDocuments { false };
    std::vector<std::unique_ptr<TDoc>> Closing;
    bool Maximized { true };
    bool Logic { false };
    TFakeFormHost Host;
    std::vector<std::unique_ptr<TCoreDocForm>> Forms;
    TDoc Stub;
    TFakeDocForm Placeholder { Stub, 100, 100 };
};
