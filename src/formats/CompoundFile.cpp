#include "formats/CompoundFile.h"

#include <stdexcept>

// Stand-in until the compound-file reader and writer are built.
class ECompoundFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TCompoundFile::TImpl
{};

TCompoundFile::TCompoundFile(std::vector<uint8_t>) { throw ECompoundFileError("not built"); }
TCompoundFile::~TCompoundFile() = default;
bool TCompoundFile::HasStream(std::u16string_view) const { return false; }
std::optional<std::vector<uint8_t>> TCompoundFile::ReadStream(std::u16string_view) const { return std::nullopt; }
std::optional<std::vector<uint8_t>> TCompoundFile::ReadStreamStart(std::u16string_view, size_t) const { return std::nullopt; }
std::vector<std::u16string> TCompoundFile::RootEntryNames() const { return {}; }
bool HasCompoundFileSignature(const uint8_t*, size_t) { return false; }
void TCompoundFileWriter::AddStream(std::u16string name, std::vector<uint8_t> bytes) { m_streams.push_back({ std::move(name), std::move(bytes) }); }
std::vector<uint8_t> TCompoundFileWriter::Finish() const { return {}; }
