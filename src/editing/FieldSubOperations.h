#pragma once

#include "editing/SubOperation.h"

#include <cstdint>
#include <memory>
#include <string>

class TField;
class TPar;

// Where one field marker goes: paragraph, text position, and how many field markers that
// already stand at the position come before it (0: before all, INT32_MAX: after all).
struct TMarkerPlace
{
    int32_t Paragraph { 0 };
    int32_t Position { 0 };
    int32_t Count { 0 };
};

// Puts a field's start marker, end marker or both into the content streams, or takes
// them out; each exchange toggles. A step that takes both markers out also takes the
// field out of the document and holds it, so a discarded step frees it.
class TInsDelFieldOperation : public TSubOperation
{
public:
    enum : uint8_t
    {
        fmStart = 1,
        fmEnd = 2,
        fmBoth = 3,
    };
    // present: the markers are in the streams now. The field must be in the document's
    // field table.
    TInsDelFieldOperation(TDoc& doc, TField& field, uint8_t which, const TMarkerPlace& start,
                          const TMarkerPlace& end, bool present);
    ~TInsDelFieldOperation() override;

    void Undo() override;

private:
    void PutIn();
    void TakeOut();
    void Touch(int32_t paragraph);

    TField* m_field;
    uint8_t m_which;
    TMarkerPlace m_start;
    TMarkerPlace m_end;
    bool m_present;
    std::unique_ptr<TField> m_held; // while both markers are out
};

// Exchanges a field's instruction with the saved one.
class TEditFieldOperation : public TSubOperation
{
public:
    TEditFieldOperation(TDoc& doc, TField& field, std::u16string instruction);
    void Undo() override;

private:
    TField& m_field;
    std::u16string m_instruction;
};

// Exchanges a field's type code and instruction with the saved ones.
class TChangeFieldPropsOperation : public TSubOperation
{
public:
    TChangeFieldPropsOperation(TDoc& doc, TField& field, uint8_t typeCode,
                               std::u16string instruction);
    void Undo() override;

private:
    TField& m_field;
    uint8_t m_typeCode;
    std::u16string m_instruction;
};

// The bytes of the zero-width tags that stand at a text position: from just behind the
// item before it (0 at offset 0) to the item at it (the stream end after the mark).
struct TTagRun
{
    int32_t From { 0 };
    int32_t To { 0 };
};
TTagRun TagsAtPosition(const TPar& par, int32_t position);
