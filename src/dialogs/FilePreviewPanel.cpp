#include "dialogs/FilePreviewPanel.h"

TFilePreviewPanel::TFilePreviewPanel(QWidget* parent) : QFrame(parent) {}

TFilePreviewPanel::~TFilePreviewPanel() = default;

void TFilePreviewPanel::ShowFile(const std::string& /*name*/) {}

void TFilePreviewPanel::ForgetLastName() {}

void TFilePreviewPanel::ShowFullPreview() {}
