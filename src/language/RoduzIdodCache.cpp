/*
 * Reads and writes the cache of typed words and statistics. Encoding joins each list's entries
 * into a text plus 32-bit little-endian counts, compresses the four parts behind a header of their
 * sizes, and decoding reverses this with every size checked. TRoduzIdodCacheLoad::Start reads and
 * checks the header on the calling thread, then hands the open stream to a TLoadRoduzIdodThread
 * that reads, inflates and fills the lists at idle priority. The atomic Loader pointer is set
 * before that thread starts and cleared by it as its last act. Wait and Running read it to tell
 * when the lists belong to the caller again, so Wait must come before the lists are read and
 * before another Start.
 */
#include "language/RoduzIdodCache.h"

#include "foundation/ByteOrder.h"
#include "language/LangStringList.h"
#include "platform/Files.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <zlib.h>

namespace {

// The compressed stream of a full cache is at most a little larger than its data.
constexpr uint64_t MaxStreamSize = RoduzIdodCacheMaxData + 1024u * 1024u;

// Inflates the whole stream, which must end (checksum included) after exactly size bytes.
bool InflateExactly(std::string_view stream, uint64_t size, std::string& data)
{
    // Zero-initialised so that zalloc, zfree and opaque are null and zlib uses its default
    // allocator.
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    // The caller caps the stream at MaxStreamSize, which fits in zlib's 32-bit count.
    zs.avail_in = static_cast<uInt>(stream.size());
    std::array<char, 64 * 1024> chunk;
    int result = Z_OK;
    // Inflates 64 KiB at a time with Z_NO_FLUSH until the stream ends, an error occurs or no
    // progress is possible.
    while (result == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&zs, Z_NO_FLUSH);
        const size_t produced = chunk.size() - zs.avail_out;
        // Output beyond the expected size counts as damage, and it is caught before appending, so
        // data never grows past size.
        if (data.size() + produced > size) {
            result = Z_DATA_ERROR;
            break;
        }
        data.append(chunk.data(), produced);
        // Z_BUF_ERROR, or Z_OK with nothing produced and no input left, means the input ended
        // before the stream did; result then is not Z_STREAM_END and the call fails.
        if (result == Z_BUF_ERROR || (result == Z_OK && produced == 0 && zs.avail_in == 0))
            break;
    }
    inflateEnd(&zs);
    // Both conditions are needed: a stream that ends early with, say, 90 of 100 bytes reaches
    // Z_STREAM_END but fails the size test.
    return result == Z_STREAM_END && data.size() == size;
}

// Fills the list from a text of textLength bytes ending with its zero byte and the counts
// after it; false when the counts do not match the lines one to one.
bool FillList(TLangStringList& list, std::string_view text, std::string_view counts)
{
    // AppendList always ends a text with a zero byte, so a text without one is damage.
    if (text.empty() || text.back() != '\0')
        return false;
    const bool sorted = list.Sorted();
    // The file keeps the list's order: no sorting while the entries go in.
    list.SetSorted(false);
    // Only the part before the first zero byte holds entries.
    list.SetText(text.substr(0, text.find('\0')));
    // One 4-byte count per line: three entries need exactly 12 bytes of counts.
    if (static_cast<uint64_t>(list.Count()) * 4u != counts.size())
        return false;
    // Each entry's object becomes its count, read little-endian at offset 4 × i.
    for (int32_t i = 0; i < list.Count(); ++i)
        list.SetObject(i, static_cast<int32_t>(GetLE32(counts, static_cast<size_t>(i) * 4u)));
    // Sorting again costs little on sorted entries and keeps bisection sound when a file
    // was not.
    list.SetSorted(sorted);
    return true;
}

// Entries the text form cannot carry (empty, or holding a line break or the zero byte)
// are left out: one of them would shift every count after it.
bool CarriesEntry(const std::string& entry)
{
    // The explicit length 3 keeps the zero byte in the set; a plain literal would end before it.
    return !entry.empty() &&
           entry.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// Writes the layout FillList reads: carried entries joined by CR LF, one count per carried entry,
// and a final zero byte.
void AppendList(const TLangStringList& list, std::string& text, std::string& counts)
{
    for (const TLangStringList::TItem& item : list.Entries()) {
        if (!CarriesEntry(item.Text))
            continue;
        // The separator goes only between entries, never before the first one.
        if (!text.empty())
            text += "\r\n";
        text += item.Text;
        // The count is written for carried entries only, so counts stay one to one with the lines.
        PutLE32(counts, static_cast<uint32_t>(item.Object));
    }
    // Even with no carried entry the text is a lone zero byte; the counts then stay empty, which
    // EncodeRoduzIdodCache treats as nothing to save.
    text += '\0';
}

void SetSchedulingPolicy(pthread_t thread, int policy)
{
    sched_param param {};
    // SCHED_OTHER and SCHED_IDLE take only static priority 0.
    param.sched_priority = 0;
    // Best effort: an unprivileged process may not be allowed to raise a thread again.
    pthread_setschedparam(thread, policy, &param);
}

} // namespace

std::string RoduzIdodCacheFileName(const std::string& descriptionFile)
{
    // For example "dict/en.txt" gives "dict/en.cache"; a name without an extension gets one added.
    return std::filesystem::path(descriptionFile).replace_extension(".cache").string();
}

bool IsRoduzIdodCacheStart(std::string_view bytes)
{
    // Strictly more than the header: a file that is only a header has no stream to inflate.
    return bytes.size() > RoduzIdodCacheHeaderSize &&
           GetLE32(bytes, 0) == RoduzIdodCacheSignature;
}

bool DecodeRoduzIdodCache(std::string_view file, TLangStringList& words,
                          TLangStringList& statistics)
{
    // Cleared first, so every false return leaves both lists empty.
    words.Clear();
    statistics.Clear();
    if (!IsRoduzIdodCacheStart(file))
        return false;
    // The four 32-bit sizes follow the signature at offsets 4, 8, 12 and 16. Widened to 64 bits so
    // their sum cannot overflow.
    const uint64_t length1 = GetLE32(file, 4);
    const uint64_t counts1 = GetLE32(file, 8);
    const uint64_t length2 = GetLE32(file, 12);
    const uint64_t counts2 = GetLE32(file, 16);
    const uint64_t total = length1 + counts1 + length2 + counts2;
    const std::string_view stream = file.substr(RoduzIdodCacheHeaderSize);
    // Both limits are checked before inflating, so a damaged header cannot make the loop allocate
    // past RoduzIdodCacheMaxData.
    if (total > RoduzIdodCacheMaxData || stream.size() > MaxStreamSize)
        return false;
    std::string data;
    if (!InflateExactly(stream, total, data))
        return false;
    const std::string_view all(data);
    size_t offset = 0;
    // Hands out consecutive slices; because the data is exactly total bytes, the four slices cover
    // it in header order.
    const auto take = [&](uint64_t size) {
        const std::string_view part = all.substr(offset, static_cast<size_t>(size));
        offset += static_cast<size_t>(size);
        return part;
    };
    const std::string_view text1 = take(length1);
    const std::string_view numbers1 = take(counts1);
    const std::string_view text2 = take(length2);
    const std::string_view numbers2 = take(counts2);
    // When the second list fails after the first was filled, both are emptied, so a half-loaded
    // pair never remains.
    if (!FillList(words, text1, numbers1) || !FillList(statistics, text2, numbers2)) {
        words.Clear();
        statistics.Clear();
        return false;
    }
    return true;
}

std::string EncodeRoduzIdodCache(const TLangStringList& words, const TLangStringList& statistics)
{
    std::string text1, counts1, text2, counts2;
    AppendList(words, text1, counts1);
    AppendList(statistics, text2, counts2);
    // Empty counts mean the list had no entry the text form can carry; no file is produced then.
    if (counts1.empty() || counts2.empty())
        return {};
    const std::string data = text1 + counts1 + text2 + counts2;
    // compressBound is zlib's worst case, so compress2 always has room; the call then lowers
    // streamSize to the bytes actually written.
    uLongf streamSize = compressBound(static_cast<uLong>(data.size()));
    std::string file;
    PutLE32(file, RoduzIdodCacheSignature);
    // Header fields in the order DecodeRoduzIdodCache reads them: text 1, counts 1, text 2, counts
    // 2.
    PutLE32(file, static_cast<uint32_t>(text1.size()));
    PutLE32(file, static_cast<uint32_t>(counts1.size()));
    PutLE32(file, static_cast<uint32_t>(text2.size()));
    PutLE32(file, static_cast<uint32_t>(counts2.size()));
    // Room for the header plus the worst-case stream; it shrinks to the real size at the end.
    file.resize(RoduzIdodCacheHeaderSize + streamSize);
    if (compress2(reinterpret_cast<Bytef*>(file.data() + RoduzIdodCacheHeaderSize), &streamSize,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  6) != Z_OK)
        return {};
    file.resize(RoduzIdodCacheHeaderSize + streamSize);
    return file;
}

bool SaveRoduzIdodCache(const std::string& fileName, const TLangStringList& words,
                        const TLangStringList& statistics)
{
    const std::string file = EncodeRoduzIdodCache(words, statistics);
    if (file.empty())
        return false;
    // WriteFileAtomically reports a failed write by throwing, so reaching the return means it was
    // written.
    WriteFileAtomically(fileName, file);
    return true;
}

// Owns the open stream and the already-read header, and fills the owner's lists on its own
// std::thread.
class TLoadRoduzIdodThread
{
public:
    TLoadRoduzIdodThread(TRoduzIdodCacheLoad& owner, std::ifstream stream, std::string header,
                         TLangStringList& words, TLangStringList& statistics)
        : Owner(owner), Stream(std::move(stream)), Header(std::move(header)), Words(words),
          Statistics(statistics)
    {}

    void Start()
    {
        // The lambda captures this, so the object must live until Join; Wait joins before it
        // resets the pointer.
        Worker = std::thread([this] { Execute(); });
    }

    void Hurry()
    {
        // The flag is set before raising the priority. A thread that has not yet lowered itself to
        // idle sees the flag afterwards and raises itself back.
        Hurried.store(true);
        SetSchedulingPolicy(Worker.native_handle(), SCHED_OTHER);
    }

    void Join()
    {
        if (Worker.joinable())
            Worker.join();
    }

private:
    // Runs on the worker thread. It reads the rest of the file, decodes it into the lists, and
    // always clears Owner.Loader on the way out.
    void Execute()
    {
        // Whatever happens, the owner's waiting ends: the lists change hands here.
        struct TClearLoader
        {
            TRoduzIdodCacheLoad& Owner;
            ~TClearLoader()
            {
                // Release pairs with the acquire loads in Wait and Running, so the filled lists
                // are visible to whoever sees nullptr.
                Owner.Loader.store(nullptr, std::memory_order_release);
                // Wakes Wait from its atomic wait on Loader.
                Owner.Loader.notify_all();
            }
        } clearLoader { Owner };

        // Idle priority runs the load only when nothing else wants the CPU.
        SetSchedulingPolicy(pthread_self(), SCHED_IDLE);
        // A waiter that came before the thread lowered itself must not wait at idle.
        if (Hurried.load())
            SetSchedulingPolicy(pthread_self(), SCHED_OTHER);
        try {
            // The file starts with the header bytes Start already read, including the first byte
            // of the stream.
            std::string file = std::move(Header);
            std::array<char, 64 * 1024> chunk;
            // Reading stops at end of file or once the file exceeds header plus MaxStreamSize.
            // Decoding then rejects the oversized stream, so at most one chunk is read past the
            // limit.
            while (Stream && file.size() <= RoduzIdodCacheHeaderSize + MaxStreamSize) {
                Stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                file.append(chunk.data(), static_cast<size_t>(Stream.gcount()));
            }
            Stream.close();
            // The result is not needed: on damage the decoder has already left both lists empty.
            DecodeRoduzIdodCache(file, Words, Statistics);
        } catch (...) {
            // Out of memory: the lists start empty, as with a damaged file.
            Words.Clear();
            Statistics.Clear();
        }
    }

    TRoduzIdodCacheLoad& Owner;
    std::ifstream Stream;
    std::string Header;
    TLangStringList& Words;
    TLangStringList& Statistics;
    // Read once by the thread right after it lowers its priority.
    std::atomic<bool> Hurried { false };
    std::thread Worker;
};

TRoduzIdodCacheLoad::TRoduzIdodCacheLoad() = default;

TRoduzIdodCacheLoad::~TRoduzIdodCacheLoad()
{
    // The thread holds a reference to this object and clears Loader as its last act, so it must
    // finish first.
    Wait();
}

bool TRoduzIdodCacheLoad::Start(const std::string& fileName, TLangStringList& words,
                                TLangStringList& statistics)
{
    // A running load still writes to its own lists; it must end before the new lists are cleared
    // and handed out.
    Wait();
    words.Clear();
    statistics.Clear();
    std::ifstream stream(std::filesystem::path(fileName), std::ios::binary);
    if (!stream)
        return false;
    // One byte more than the header, so IsRoduzIdodCacheStart can see that a stream follows.
    std::string header(RoduzIdodCacheHeaderSize + 1, '\0');
    stream.read(header.data(), static_cast<std::streamsize>(header.size()));
    // A short file leaves header shorter than 20 bytes, and the check below then fails.
    header.resize(static_cast<size_t>(stream.gcount()));
    if (!IsRoduzIdodCacheStart(header))
        return false;
    Thread = std::make_unique<TLoadRoduzIdodThread>(*this, std::move(stream), std::move(header),
                                                    words, statistics);
    // Set before the thread starts: if it were set afterwards, a quick thread could clear it first
    // and Wait would then wait forever.
    Loader.store(Thread.get(), std::memory_order_relaxed);
    try {
        Thread->Start();
    } catch (...) {
        // No thread to be had: the lists stay empty.
        Loader.store(nullptr, std::memory_order_relaxed);
        // The thread never ran, so the object can go at once.
        Thread.reset();
        return false;
    }
    return true;
}

void TRoduzIdodCacheLoad::Wait()
{
    if (!Thread)
        return;
    // nullptr means the thread has finished its work; the acquire makes the lists it filled
    // visible here.
    TLoadRoduzIdodThread* running = Loader.load(std::memory_order_acquire);
    if (running != nullptr) {
        // A waiting caller should not depend on an idle-priority thread getting CPU time.
        running->Hurry();
        while (running != nullptr) {
            // Blocks while Loader still equals running; the loop guards against waking without a
            // change.
            Loader.wait(running, std::memory_order_acquire);
            running = Loader.load(std::memory_order_acquire);
        }
    }
    // Loader is cleared from inside the thread before it returns. The join ensures the thread is
    // gone before its object is destroyed.
    Thread->Join();
    Thread.reset();
}
