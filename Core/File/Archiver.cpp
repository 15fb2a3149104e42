/*
 * Reads, writes and searches the header of a pack file, and opens streams on the bodies it
 * describes. ReadIndexAgain opens the pack through the parent container or from disk, and
 * ReadIndex parses it with a HeaderReader into mIndex, a map ordered by UTF-16 code units. Lookups
 * and listings work on that map alone; OpenFile opens the pack again and frames one entry's bytes.
 * Because the map keeps names with a common prefix next to each other, folder queries start at
 * lower_bound and stop at the first name without the prefix. WriteHeader produces the layout that
 * ReadIndex parses.
 */
#include "Core/File/Archiver.h"

#include "Core/Base/FrameStream.h"
#include "Core/Base/Log.h"
#include "Core/File/FileStream.h"
#include "Core/File/Path.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace file
{

namespace
{

// A character list rather than a string literal, so sizeof counts 6 bytes with no terminating
// null.
const char kSignature[] = {'p', 'v', 'p', 'a', 'c', 'k'};
constexpr uint32_t kSignatureLength = sizeof(kSignature);
// Bytes of an entry besides its name: length, size, offset, flag, reserved.
constexpr unsigned kEntryFixedBytes = 4 + 4 + 4 + 1 + 4;
constexpr wchar_t kReplacement = 0xFFFD;

// A wide character as a Unicode scalar value: surrogates and values beyond
// U+10FFFF cannot be stored as UTF-16 and stand as U+FFFD.
uint32_t ScalarOf(wchar_t c)
{
    uint32_t value = uint32_t(c);
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return surrogate || value > 0x10FFFF ? uint32_t(kReplacement) : value;
}

// The first UTF-16 unit of a scalar. For U+1F600 the remainder is 0xF600, whose upper bits are
// 0x3D, giving 0xD83D.
uint32_t FirstUnitOf(uint32_t scalar)
{
    return scalar < 0x10000 ? scalar : 0xD800 + ((scalar - 0x10000) >> 10);
}

std::u16string ToUtf16(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t c : text)
    {
        uint32_t scalar = ScalarOf(c);
        if (scalar < 0x10000)
        {
            units.push_back(char16_t(scalar));
        }
        else
        {
            units.push_back(char16_t(FirstUnitOf(scalar)));
            // The low ten bits make the second unit: for U+1F600 they are 0x200, giving 0xDE00.
            units.push_back(char16_t(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

// A unit that is no half of a valid pair becomes U+FFFD.
std::wstring FromUtf16(const std::u16string& units)
{
    std::wstring text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        uint32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            // Reverses the split in ToUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            text.push_back(wchar_t(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            text.push_back(kReplacement);
        }
        else
        {
            text.push_back(wchar_t(unit));
        }
    }
    return text;
}

// Must count just the units ToUtf16 produces, or GetHeaderSize would disagree with what
// WriteHeader writes.
size_t Utf16Length(const std::wstring& text)
{
    size_t length = 0;
    for (wchar_t c : text)
    {
        length += ScalarOf(c) < 0x10000 ? 1 : 2;
    }
    return length;
}

// Appends the low byte first, so 6 becomes 06 00 00 00 on any platform.
void PutU32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(char((value >> shift) & 0xFF));
    }
}

// Reads a pack header through a buffer, never past the end of the stream.
class HeaderReader
{
public:
    explicit HeaderReader(base::Stream& stream) : mStream(stream)
    {
        mStream.Seek(0, base::Stream::kBegin);
        // A negative size counts as an empty stream, so the first read fails.
        mLeft = std::max(mStream.GetSize(), 0);
    }

    // Bytes of the stream not read yet.
    int64_t Left() const { return mLeft + int64_t(mEnd - mNext); }

    // Copies across buffer refills until count is met. On false, part of out may already be
    // filled; a count of 0 succeeds without touching the stream.
    bool Bytes(void* out, size_t count)
    {
        unsigned char* target = static_cast<unsigned char*>(out);
        while (count > 0)
        {
            if (mNext == mEnd && !Refill())
            {
                return false;
            }
            size_t n = std::min(count, mEnd - mNext);
            std::memcpy(target, mBuffer + mNext, n);
            mNext += n;
            target += n;
            count -= n;
        }
        return true;
    }

    bool U32(uint32_t& value)
    {
        unsigned char bytes[4];
        if (!Bytes(bytes, 4))
        {
            return false;
        }
        value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                uint32_t(bytes[3]) << 24;
        return true;
    }

    bool U8(uint8_t& value) { return Bytes(&value, 1); }

private:
    // Called only when the buffer is used up, as it overwrites the contents. A short read is
    // accepted, and a failed one sets mLeft to 0 so that Left stops promising bytes that cannot be
    // had.
    bool Refill()
    {
        int want = int(std::min<int64_t>(mLeft, sizeof(mBuffer)));
        int got = want > 0 ? mStream.Read(mBuffer, want) : 0;
        if (got <= 0)
        {
            mLeft = 0;
            return false;
        }
        mNext = 0;
        mEnd = size_t(got);
        mLeft -= got;
        return true;
    }

    base::Stream& mStream;
    int64_t mLeft = 0;
    unsigned char mBuffer[16384];
    size_t mNext = 0;
    size_t mEnd = 0;
};

// Reads one entry; false when the header ends first.
bool ReadEntry(HeaderReader& reader, std::wstring& name, PackEntry& entry)
{
    uint32_t length = 0;
    // Checked before the allocation, so a damaged length cannot request gigabytes. The 64-bit
    // product matters: 0x80000000 * 2 would wrap to 0 in 32 bits and pass.
    if (!reader.U32(length) || int64_t(length) * 2 > reader.Left())
    {
        return false;
    }
    std::vector<unsigned char> bytes(size_t(length) * 2);
    if (!reader.Bytes(bytes.data(), bytes.size()))
    {
        return false;
    }
    std::u16string units(length, u'\0');
    for (uint32_t i = 0; i < length; ++i)
    {
        units[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    name = FromUtf16(units);
    return reader.U32(entry.mSize) && reader.U32(entry.mOffset) && reader.U8(entry.mFlag) &&
           reader.U32(entry.mReserved);
}

// An entry names a file: a data path whose folder names are not empty.
bool IsEntryName(std::wstring& name)
{
    // The test for an empty name must precede back(), which is undefined on an empty string.
    return CheckDataPath(name) && !name.empty() && name.back() != L'/' &&
           name.find(L"//") == std::wstring::npos;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    // compare clamps to the length of text, so a text shorter than the prefix is unequal, and an
    // empty prefix matches everything.
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool PackNameLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
    {
        uint32_t x = ScalarOf(a[i]);
        uint32_t y = ScalarOf(b[i]);
        if (x == y)
        {
            continue;
        }
        // Below U+10000 a character is its own unit; above, the first unit
        // is a high surrogate, which sorts below U+E000 to U+FFFF. Two
        // characters with the same high surrogate order as their low ones.
        uint32_t firstX = FirstUnitOf(x);
        // U+1F600 starts with 0xD83D and so sorts before U+FF21, although its scalar value is
        // larger. Equal first units of different scalars mean a shared high surrogate, where x < y
        // decides by the low one.
        uint32_t firstY = FirstUnitOf(y);
        return firstX != firstY ? firstX < firstY : x < y;
    }
    return a.size() < b.size();
}

Archiver::Archiver(FileContainer* parent, const std::wstring& prefix, const std::wstring& packPath)
    : mParent(parent), mPrefix(prefix), mPackPath(packPath)
{
    mIsPack = true;
    ReadIndexAgain();
}

void Archiver::ReadIndexAgain()
{
    mIndex.clear();
    // Set even if opening fails below, so a missing pack counts as read until its stamp changes or
    // Forget is called.
    mRead = true;
    // The stamp is taken before the pack is opened. If the file is replaced in between, the stored
    // stamp is the older one and IsCurrent reports the index as stale.
    mStamp = mParent != nullptr ? mParent->DoGetFileStamp(mPackPath) : FileStamp();
    std::unique_ptr<base::Stream> pack(OpenPack());
    if (pack == nullptr)
    {
        PV_LOG(L"Cannot open pack %s\n") % mPackPath;
        return;
    }
    ReadIndex(*pack, mPackPath, mIndex);
}

bool Archiver::IsCurrent(const FileStamp& stamp) const
{
    return mRead && stamp == mStamp;
}

void Archiver::Forget()
{
    mIndex.clear();
    mRead = false;
}

// Returns a new stream at each call, which the caller has to take care of. The parent's OpenFile
// is used when there is one, so a pack can lie inside another container.
base::Stream* Archiver::OpenPack()
{
    if (mParent != nullptr)
    {
        return mParent->OpenFile(mPackPath);
    }
    return base::FileStream::OpenForReading(mPackPath);
}

void Archiver::ReadIndex(base::Stream& stream, const std::wstring& packPath, PackIndex& index)
{
    HeaderReader reader(stream);
    // Nothing has been read yet, so this is the size of the whole stream, against which the entry
    // bodies are checked.
    const int64_t fileSize = reader.Left();
    uint32_t signatureLength = 0;
    char signature[kSignatureLength];
    if (!reader.U32(signatureLength) || signatureLength != kSignatureLength ||
        !reader.Bytes(signature, kSignatureLength) ||
        std::memcmp(signature, kSignature, kSignatureLength) != 0)
    {
        PV_LOG(L"Pack %s has no pvpack signature\n") % packPath;
        return;
    }
    uint32_t count = 0;
    if (!reader.U32(count))
    {
        PV_LOG(L"Pack %s ends before its entry count\n") % packPath;
        return;
    }
    // The count is not used to reserve memory; a count that is too large just ends at the first
    // entry that cannot be read, keeping those before it.
    for (uint32_t i = 0; i < count; ++i)
    {
        std::wstring name;
        PackEntry entry;
        if (!ReadEntry(reader, name, entry))
        {
            PV_LOG(L"Pack %s ends in entry %d of %d\n") % packPath % int(i + 1) % count;
            return;
        }
        // The entry has been read completely by now, so skipping it leaves the reader at the start
        // of the next one.
        if (!IsEntryName(name))
        {
            PV_LOG(L"Pack %s: entry %s is not a relative file path, skipped\n") % packPath % name;
            continue;
        }
        // Added in 64 bits, as offset 0xFFFFFFFF plus size 2 would wrap to 1 and pass.
        if (int64_t(entry.mOffset) + int64_t(entry.mSize) > fileSize)
        {
            PV_LOG(L"Pack %s: entry %s reaches past the end of the file, skipped\n") % packPath %
                name;
            continue;
        }
        // emplace does not replace an existing key, so of two entries with the same name the first
        // one stays.
        index.emplace(std::move(name), entry);
    }
}

// An empty index takes 4 + 6 + 4 = 14 bytes. An entry named "a/b" adds 3 * 2 + 17 = 23, making 37.
unsigned Archiver::GetHeaderSize(const PackIndex& index)
{
    unsigned size = 4 + kSignatureLength + 4;
    for (const auto& [name, entry] : index)
    {
        size += unsigned(2 * Utf16Length(name)) + kEntryFixedBytes;
    }
    return size;
}

// Builds the whole header in memory and writes it with one call. Offsets are stored as given, so
// the caller must already have counted them from the start of the pack, header included.
PvResultEnum Archiver::WriteHeader(base::Stream& stream, const PackIndex& index)
{
    std::string header;
    header.reserve(GetHeaderSize(index));
    PutU32(header, kSignatureLength);
    header.append(kSignature, kSignatureLength);
    PutU32(header, uint32_t(index.size()));
    // Map order is the entry order the format asks for, so no sorting is needed.
    for (const auto& [name, entry] : index)
    {
        std::u16string units = ToUtf16(name);
        PutU32(header, uint32_t(units.size()));
        for (char16_t unit : units)
        {
            header.push_back(char(unit & 0xFF));
            header.push_back(char(unit >> 8));
        }
        PutU32(header, entry.mSize);
        PutU32(header, entry.mOffset);
        header.push_back(char(entry.mFlag));
        PutU32(header, entry.mReserved);
    }
    return stream.Write(header.data(), int(header.size())) == int(header.size()) ? PV_OK : PV_FAIL;
}

base::Stream* Archiver::OpenFile(const std::wstring& name)
{
    auto found = mIndex.find(name);
    if (found == mIndex.end())
    {
        return nullptr;
    }
    base::Stream* pack = OpenPack();
    if (pack == nullptr)
    {
        PV_LOG(L"Cannot open pack %s for %s\n") % mPackPath % name;
        return nullptr;
    }
    const PackEntry& entry = found->second;
    // The casts cannot overflow: ReadIndex admits only bodies that end within the stream, whose
    // size is itself an int.
    return new base::FrameStream(pack, true, int(entry.mOffset), int(entry.mSize));
}

std::wstring Archiver::GetFullPath()
{
    return (mParent != nullptr ? mParent->GetFullPath() : std::wstring()) + mPrefix;
}

void Archiver::DoListFiles(const std::wstring& root, const std::wstring& folder,
                           const std::wstring& sub, bool recursive, std::vector<std::wstring>& out,
                           bool relativeNames)
{
    // This is a plain text prefix, so a folder must end in '/'. With "ui/img/", the entry
    // "ui/img/a.png" leaves "a.png", which is listed as it is or behind root.
    const std::wstring prefix = folder + sub;
    for (auto it = mIndex.lower_bound(prefix); it != mIndex.end() && StartsWith(it->first, prefix);
         ++it)
    {
        std::wstring rest = it->first.substr(prefix.size());
        // A slash in the rest means the file lies in a deeper folder.
        if (!recursive && rest.find(L'/') != std::wstring::npos)
        {
            continue;
        }
        out.push_back(relativeNames ? rest : root + rest);
    }
}

void Archiver::DoListDirectories(const std::wstring& root, const std::wstring& folder,
                                 const std::wstring& sub, std::vector<std::wstring>& out,
                                 bool relativeNames)
{
    const std::wstring prefix = folder + sub;
    // Folders have no entries of their own and are derived from file names. The set reduces
    // "ui/img/a.png" and "ui/img/b.png" under "ui/" to a single "img".
    std::set<std::wstring, PackNameLess> directories;
    for (auto it = mIndex.lower_bound(prefix); it != mIndex.end() && StartsWith(it->first, prefix);
         ++it)
    {
        size_t slash = it->first.find(L'/', prefix.size());
        if (slash != std::wstring::npos)
        {
            directories.insert(it->first.substr(prefix.size(), slash - prefix.size()));
        }
    }
    for (const std::wstring& directory : directories)
    {
        out.push_back(relativeNames ? directory : root + directory);
    }
}

// Without an extension list only the exact name counts. With one, the first extension that matches
// wins, and matchedIndex is written only then.
bool Archiver::DoExists(const std::wstring& name, const wchar_t* const* extensions, int count,
                        int* matchedIndex)
{
    if (extensions == nullptr || count <= 0)
    {
        return mIndex.count(name) != 0;
    }
    for (int i = 0; i < count; ++i)
    {
        if (mIndex.count(name + extensions[i]) != 0)
        {
            if (matchedIndex != nullptr)
            {
                *matchedIndex = i;
            }
            return true;
        }
    }
    return false;
}

bool Archiver::DoDirectoryExists(const std::wstring& name)
{
    std::wstring folder = RemoveTrailingSeparators(name);
    if (folder.empty())
    {
        return !mIndex.empty();
    }
    // The slash keeps "ui" from matching "uikit/a.png". If the first name at or after "ui/" does
    // not start with it, no name does.
    folder += L'/';
    auto it = mIndex.lower_bound(folder);
    return it != mIndex.end() && StartsWith(it->first, folder);
}

} // namespace file
