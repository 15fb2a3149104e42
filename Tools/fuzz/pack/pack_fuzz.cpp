// Feeds arbitrary bytes to the pack reader as a pack file and checks what it
// accepts: every entry lies inside the file and reads back exactly, names
// are relative with '/' only, listings and lookups agree with the index, and
// a header written from the index reads back as the same index.

#include "Core/Base/FrameStream.h"
#include "Core/Base/MemoryStream.h"
#include "Core/File/Archiver.h"
#include "Core/File/Path.h"
#include "Platform/Win32/Debug.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Serves the input to the pack reader through a container that gives the same bytes for any name,
// then tests the resulting index in two ways. CheckEntries compares every entry with the raw input
// and with the pack's own lookups and listings; CheckRoundTrip writes the index out as a header
// and reads it again. A failed check aborts, which the fuzzer records as a crash, so later checks
// may rely on earlier ones.
void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "pack_fuzz: %s\n", what);
        std::abort();
    }
}

// A container holding one file, the fuzz input, under any name.
class InputContainer : public file::FileContainer
{
public:
    // Keeps the pointer without copying, so the input must outlive the container.
    InputContainer(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    base::Stream* OpenFile(const std::wstring&) override
    {
        // The cast loses nothing, because the entry point turns away inputs above 1 MiB before a
        // container is made.
        return new base::MemoryStream(mData, unsigned(mSize));
    }
    std::wstring GetFullPath() override { return std::wstring(); }
    void DoListFiles(const std::wstring&, const std::wstring&, const std::wstring&, bool,
                     std::vector<std::wstring>&, bool) override
    {
    }
    void DoListDirectories(const std::wstring&, const std::wstring&, const std::wstring&,
                           std::vector<std::wstring>&, bool) override
    {
    }
    bool DoExists(const std::wstring&, const wchar_t* const*, int, int*) override { return true; }
    bool DoDirectoryExists(const std::wstring&) override { return false; }

private:
    const uint8_t* mData;
    size_t mSize;
};

void CheckEntries(file::Archiver& pack, const uint8_t* data, size_t size)
{
    std::vector<char> body;
    for (const auto& [name, entry] : pack.GetIndex())
    {
        // Added in 64 bits: in 32 bits an offset of 0xFFFFFFF0 and a size of 0x20 would wrap to
        // 0x10 and pass. The memcmp below relies on this check to stay inside the input.
        Check(uint64_t(entry.mOffset) + entry.mSize <= size, "entry reaches past the end");
        // The check gets a copy to work on, and comparing it afterwards demands that the name is
        // already in its final form.
        std::wstring checked = name;
        Check(file::CheckDataPath(checked) && checked == name, "entry name not a data path");
        Check(pack.Exists(name, nullptr, 0, nullptr), "entry not found by its name");

        base::Stream* stream = pack.OpenFile(name);
        Check(stream != nullptr && stream->GetSize() == int(entry.mSize), "entry stream size");
        // One byte more than the entry holds, so the read has to stop by itself: for a 5-byte
        // entry 6 are asked for and 5 must come back.
        body.assign(entry.mSize + 1, '\0');
        Check(stream->Read(body.data(), int(body.size())) == int(entry.mSize), "entry read");
        Check(entry.mSize == 0 || std::memcmp(body.data(), data + entry.mOffset, entry.mSize) == 0,
              "entry bytes");
        delete stream;

        std::wstring folder = file::GetDirectory(name);
        if (!folder.empty())
        {
            Check(pack.DirectoryExists(folder), "entry folder missing");
        }
        std::vector<std::wstring> listed;
        pack.ListFiles(folder, listed, false, true);
        bool found = false;
        for (const std::wstring& item : listed)
        {
            // Listed names are relative to the folder, which keeps its closing slash: "a/" and
            // "b.txt" must give "a/b.txt".
            found = found || folder + item == name;
        }
        Check(found, "entry missing from its folder listing");
    }
    std::vector<std::wstring> all;
    pack.ListFiles(L"", all, true, true);
    // Equal sizes show up an entry that the recursive listing drops or repeats.
    Check(all.size() == pack.GetIndex().size(), "recursive listing size");
    std::vector<std::wstring> folders;
    pack.ListDirectories(L"", folders, true);
}

void CheckRoundTrip(const file::PackIndex& index, size_t inputSize)
{
    base::MemoryStream header;
    Check(file::Archiver::WriteHeader(header, index) == PV_OK, "header write");
    Check(unsigned(header.GetSize()) == file::Archiver::GetHeaderSize(index), "header size");
    // Pad to the input's length so that every body still lies inside.
    std::vector<char> zeros(inputSize > size_t(header.GetSize()) ? inputSize - header.GetSize()
                                                                 : 0);
    // A 100-byte input with a 30-byte header gets 70 zeros; a header at least as long as the input
    // gets none.
    if (!zeros.empty())
    {
        header.Write(zeros.data(), int(zeros.size()));
    }
    file::PackIndex again;
    file::Archiver::ReadIndex(header, L"again", again);
    Check(again == index, "header does not read back as the same index");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once per process, so the silent sink is in place before the first
    // pack is read and stays for later inputs.
    static const bool quiet = []
    {
        platform::SetDebugOutputSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size > (1u << 20))
    {
        return 0;
    }
    InputContainer input(data, size);
    file::Archiver pack(&input, L"", L"fuzz.pack");
    // An index with no entries passes through both checks too: the loop has nothing to do, and an
    // empty header is still written and read back.
    CheckEntries(pack, data, size);
    CheckRoundTrip(pack.GetIndex(), size);
    return 0;
}
