// What Windows and Explorer read from a built program without running it:
// the version block, the resources' language, the manifest as an
// activation context, the oldest Windows in the PE header, and the icon
// at each size Windows shows it. Reads the program as Explorer does, with
// the system's own calls.
//   tst_win32_resources --program=X.exe --description=TEXT --picture=X.xpm --licence=LICENSE
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "harness.h"
#include "platform/win32/widetext.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace wintest;
using platform::win32::narrow;
using platform::win32::widen;

namespace {

// Test cases take no arguments, so main fills these from the command line before doctest runs
// them.
std::string programPath, description, picturePath, licencePath;

// A path as the build names it; a Unix path lies on the current drive.
std::wstring fullPath(const std::string &path)
{
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(widen(path).c_str(), MAX_PATH, full, nullptr);
    return full;
}

// Returns the bytes unchanged, zeros included, so it serves for the program's image as well as for
// text. A file that cannot be opened gives an empty string, which the tests' own REQUIRE lines
// then catch.
std::string fileText(const std::string &path)
{
    std::string text;
    HANDLE file = CreateFileW(fullPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    // A successful read of 0 bytes marks the end of the file.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

std::string fileName(const std::string &path)
{
    // Both separators count, since the build may name the program with either; without one the
    // whole path is the name.
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The 32 × 32 picture the icons are drawn from, from its XPM: each pixel
// a colour, or nothing where it is transparent.
using Picture = std::vector<std::vector<std::optional<COLORREF>>>;

// Takes the quoted strings of the C source in order: first the header, then one line per colour,
// then one per row of pixels. What stands between the quotes of two strings is passed over.
Picture readXpm(const std::string &text)
{
    std::vector<std::string> strings;
    for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
        const std::size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            break;
        strings.push_back(text.substr(at + 1, end - at - 1));
        // Moves on to the closing quote, so that the loop's next search starts behind it and finds
        // the next opening one.
        at = end;
    }
    Picture picture;
    if (strings.empty())
        return picture;
    int width = 0, height = 0, colours = 0, perPixel = 0;
    // A header "32 32 16 1" means 32 by 32 pixels, 16 colours and 1 character per pixel.
    std::istringstream(strings[0]) >> width >> height >> colours >> perPixel;
    std::map<std::string, std::optional<COLORREF>> table;
    for (int i = 1; i <= colours && i < int(strings.size()); ++i) {
        const std::string &line = strings[std::size_t(i)];
        // The colour is what follows the last space: ". c #FF8000" gives "#FF8000". A value such
        // as "None" fails the test below and stays empty, that is transparent.
        const std::string value = line.substr(line.find_last_of(' ') + 1);
        std::optional<COLORREF> colour;
        if (value.size() == 7 && value[0] == '#') {
            const unsigned long rgb = std::stoul(value.substr(1), nullptr, 16);
            // XPM writes red first, while a COLORREF holds red in its lowest byte: #FF8000 becomes
            // 0x000080FF.
            colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        // The key is cut by length and not at a space, because a space may itself stand for a
        // pixel.
        table[line.substr(0, std::size_t(perPixel))] = colour;
    }
    for (int y = 0; y < height && colours + 1 + y < int(strings.size()); ++y) {
        // The rows follow the header and the colours: with 16 colours, row 0 is string 17.
        const std::string &row = strings[std::size_t(colours + 1 + y)];
        picture.emplace_back();
        for (int x = 0; x < width; ++x)
            picture.back().push_back(table[row.substr(std::size_t(x * perPixel), std::size_t(perPixel))]);
    }
    return picture;
}

// The program loaded as Explorer loads it: its resources only.
struct Resources {
    // Loaded as data, the program runs no code and its imports are not resolved; the handle serves
    // for resource calls only. A failed load leaves module null, which each test requires against
    // before using it.
    Resources()
        : module(LoadLibraryExW(fullPath(programPath).c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Resources()
    {
        if (module)
            FreeLibrary(module);
    }
    // A copy would free the same module a second time.
    Resources(const Resources &) = delete;
    Resources &operator=(const Resources &) = delete;

    // The pointer leads into the loaded module: it is valid only while this object lives and is
    // not to be freed. A resource that is not found gives null and 0.
    std::pair<const BYTE *, DWORD> data(const wchar_t *name, const wchar_t *type) const
    {
        HRSRC found = FindResourceW(module, name, type);
        if (!found)
            return {nullptr, 0};
        return {static_cast<const BYTE *>(LockResource(LoadResource(module, found))),
                SizeofResource(module, found)};
    }

    HMODULE module;
};

std::string resourceName(const wchar_t *name)
{
    // Windows passes a numeric name as a small integer in the pointer itself, which must not be
    // read as a string; number 1 becomes "#1".
    if (!IS_INTRESOURCE(name))
        return narrow(name);
    std::string number = "#";
    number += std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return number;
}

// One entry per language of a resource, so the same type and name can appear more than once.
struct Tagged {
    std::string type, name;
    WORD language;
};

// The innermost of three nested callbacks: type calls name for each type, name calls this for each
// resource. The vector's address travels through all of them as the LONG_PTR, and each returns
// TRUE to keep the enumeration going.
BOOL CALLBACK language(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR found)
{
    reinterpret_cast<std::vector<Tagged> *>(found)->push_back(
        {resourceName(type), resourceName(name), language});
    return TRUE;
}

BOOL CALLBACK name(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR found)
{
    EnumResourceLanguagesW(module, type, name, language, found);
    return TRUE;
}

BOOL CALLBACK type(HMODULE module, LPWSTR type, LONG_PTR found)
{
    // The third argument is the callback above, while type here is the parameter and not this
    // function.
    EnumResourceNamesW(module, type, name, found);
    return TRUE;
}

// Primary language 7 with sublanguage 1 shifted by 10 bits gives 0x0407.
constexpr WORD German = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// The versions of Windows that a manifest's supportedOS names.
struct KnownWindows {
    GUID id;
    int major, minor;
};
// The order matters: the manifest test finds the oldest version by comparing positions in this
// array, so an added version has to go in by age.
const KnownWindows Known[] = {
    {{0xe2011457, 0x1546, 0x43c5, {0xa5, 0xfe, 0x00, 0x8d, 0xee, 0xe3, 0xd3, 0xf0}}, 6, 0},
    {{0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}, 6, 1},
    {{0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}, 6, 2},
    {{0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}, 6, 3},
    {{0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}, 10, 0},
};

std::string versionText(int major, int minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

// The icon directory of a group icon resource, as the resource holds it.
#pragma pack(push, 2)
struct GroupEntry {
    // With packing of 2 an entry takes 14 bytes, as in the resource. The usual alignment would
    // round it up to 16, and every entry after the first would be read from the wrong place.
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// An icon's pixels as Windows made it: colour, or nothing where the mask
// lets the background through.
Picture iconPixels(HICON icon, int &width, int &height)
{
    ICONINFO info = {};
    // GetIconInfo hands out copies of both bitmaps, which the caller owns; they are deleted below
    // once their pixels are read.
    GetIconInfo(icon, &info);
    BITMAP colour = {};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    width = colour.bmWidth;
    height = colour.bmHeight;
    HDC dc = GetDC(nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down, so row 0 matches row 0 of the picture.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, which lets pixel x, y be found at y * width + x.
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> colours(std::size_t(width) * std::size_t(height));
    std::vector<DWORD> mask(colours.size());
    GetDIBits(dc, info.hbmColor, 0, UINT(height), colours.data(), &bi, DIB_RGB_COLORS);
    // The same header makes GDI widen the one-bit mask to 32 bits, so mask and colours share one
    // index.
    GetDIBits(dc, info.hbmMask, 0, UINT(height), mask.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const std::vector<std::optional<COLORREF>> row(static_cast<std::size_t>(width));
    // Every pixel starts out transparent; only the opaque ones are filled in below.
    Picture pixels(std::size_t(height), row);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // A black mask pixel is an opaque one. The DIB holds red in the third byte and a
            // COLORREF in the first, so the parts are taken out and put together anew.
            if ((mask[i] & 0xFFFFFF) == 0)
                pixels[std::size_t(y)][std::size_t(x)] =
                    RGB((colours[i] >> 16) & 0xFF, (colours[i] >> 8) & 0xFF, colours[i] & 0xFF);
        }
    return pixels;
}

// The picture's pixels that an icon pixel covers along one axis.
std::pair<int, int> covered(int i, int size, int count)
{
    // For 48 pixels over 32 the step is 2/3: icon pixel 1 spans 0.67 to 1.33 and so covers picture
    // pixels 0 and 1. For 16 the step is 2, and pixel 3 covers 6 and 7.
    const double step = double(count) / size;
    const int first = int(std::floor(i * step));
    const int last = std::min(count - 1, int(std::ceil((i + 1) * step)) - 1);
    // The range holds at least one pixel, even if rounding puts last before first.
    return {first, std::max(first, last)};
}

} // namespace

TEST_CASE("the version block as Explorer shows it: German, with the company and the copyright")
{
    const std::wstring path = fullPath(programPath);
    DWORD ignored = 0;
    // A size of 0 means that the file has no version block or cannot be read.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    REQUIRE(size > 0);
    std::vector<BYTE> block(size);
    REQUIRE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    struct Translation {
        WORD language, codePage;
    };
    // VerQueryValueW returns pointers into block, here and below, so block must stay alive and
    // unchanged while they are used.
    Translation *translation = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                           reinterpret_cast<void **>(&translation), &length));
    REQUIRE(length >= sizeof(Translation));
    CHECK(translation->language == German);
    // 1200 is the code page number of UTF-16.
    CHECK(translation->codePage == 1200);

    wchar_t prefix[64];
    // The strings lie under the language and code page in hexadecimal: German with 1200 gives
    // 040704b0.
    wsprintfW(prefix, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    const auto value = [&](const wchar_t *key) -> std::string {
        wchar_t *text = nullptr;
        UINT chars = 0;
        // A missing string reads as empty, so the comparison below fails with its key captured
        // instead of ending the test.
        if (!VerQueryValueW(block.data(), (std::wstring(prefix) + key).c_str(),
                            reinterpret_cast<void **>(&text), &chars) || !text)
            return {};
        return narrow(text);
    };

    VS_FIXEDFILEINFO *fixed = nullptr;
    REQUIRE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    // The upper half of the binary version holds two numbers: 0x00010002 reads as "1.2". The lower
    // half is not compared.
    const std::string version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "."
                                + std::to_string(LOWORD(fixed->dwFileVersionMS));

    // The licence's copyright line, and its holder.
    const std::string licence = fileText(licencePath);
    const std::size_t line = licence.find("Copyright ");
    REQUIRE(line != std::string::npos);
    const std::string copyright = licence.substr(line, licence.find('\n', line) - line);
    std::string holder = copyright.substr(copyright.find_first_of(' ', copyright.find("(c) ") + 4) + 1);
    REQUIRE_FALSE(holder.empty());
    // toupper is defined only for values of an unsigned char, and a char may be negative.
    holder[0] = char(std::toupper(static_cast<unsigned char>(holder[0])));

    const std::string file = fileName(programPath);
    struct Expected {
        const wchar_t *key;
        std::string text;
    };
    // Apart from the fixed product name, each text is derived from its source: the licence, the
    // command line, the binary version or the file name. The comparison is exact.
    const Expected expected[] = {
        {L"CompanyName", holder},
        {L"LegalCopyright", copyright},
        {L"FileDescription", description},
        {L"ProductName", "Wippbalken und Tippjagd"},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"OriginalFilename", file},
        {L"InternalName", file.substr(0, file.rfind('.'))},
    };
    for (const Expected &e : expected) {
        CAPTURE(narrow(e.key));
        CHECK(value(e.key) == e.text);
    }
}

TEST_CASE("every resource is German, as the version block is")
{
    Resources program;
    REQUIRE(program.module);
    std::vector<Tagged> tagged;
    // The nested callbacks run before this returns, so the list is complete on the next line.
    EnumResourceTypesW(program.module, type, LONG_PTR(&tagged));
    // The icon's images, its group, the version and the manifest.
    CHECK(tagged.size() >= 4);
    for (const Tagged &t : tagged) {
        CAPTURE(t.type);
        CAPTURE(t.name);
        // A resource without a language carries 0 and fails here, just as one in another language
        // does.
        CHECK(t.language == German);
    }
}

TEST_CASE("the manifest as Windows reads it: no elevation, and the oldest Windows is the PE header's")
{
    ACTCTXW request = {};
    request.cbSize = sizeof request;
    // The flag makes CreateActCtxW heed lpResourceName; the source is then the program file, and
    // the manifest its resource number 1.
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    const std::wstring path = fullPath(programPath);
    request.lpSource = path.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&request);
    REQUIRE(context != INVALID_HANDLE_VALUE);

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level = {};
    SIZE_T needed = 0;
    REQUIRE(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &level,
                         sizeof level, &needed));
    // As invoker means that the program starts with the rights of whoever starts it, without
    // asking for elevation.
    CHECK(level.RunLevel == ACTCTX_RUN_LEVEL_AS_INVOKER);
    CHECK(level.UiAccess == 0);

    std::vector<BYTE> buffer(4096);
    REQUIRE(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                         buffer.data(), buffer.size(), &needed));
    // Both answers have been copied into memory of the test's own, so the context can go before
    // they are evaluated.
    ReleaseActCtx(context);
    // Windows 10 gave each element a MaxVersionTested, after 8 bytes of
    // count; the layout of Windows 7 (and of the headers here) has none, after 4.
    DWORD count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    // The size returned tells the layouts apart: five elements take 8 + 5 * 32 = 168 bytes in the
    // newer one and 4 + 5 * 20 = 104 in the older.
    const bool tested = needed >= 8 + SIZE_T(count) * 32;
    const std::size_t first = tested ? 8 : 4;
    const std::size_t stride = tested ? 32 : sizeof(GUID) + sizeof(DWORD);
    // Keeps every copy in the loop below within the bytes that were returned.
    REQUIRE(first + count * stride <= needed);
    // Known lists the versions oldest first.
    const KnownWindows *oldest = nullptr;
    for (DWORD i = 0; i < count; ++i) {
        GUID id;
        DWORD kind = 0;
        // Copied out and not read through a cast pointer, since an element's place depends on the
        // layout found above.
        std::memcpy(&id, buffer.data() + first + i * stride, sizeof id);
        std::memcpy(&kind, buffer.data() + first + i * stride + sizeof id, sizeof kind);
        if (kind != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            continue;
        const auto known = std::find_if(std::begin(Known), std::end(Known),
                                        [&](const KnownWindows &k) { return IsEqualGUID(k.id, id); });
        // An identifier that Known lacks ends the test, because its age could not be judged.
        REQUIRE(known != std::end(Known));
        if (!oldest || known < oldest)
            oldest = known;
    }
    // Stays null when the manifest names no Windows at all.
    REQUIRE(oldest);
    const std::string floor = versionText(oldest->major, oldest->minor);

    // An older Windows than the header says refuses to start the program
    // at once; the header must name the oldest the manifest supports, and
    // at least Vista, whose GetLocaleInfoEx the programs call.
    const std::string image = fileText(programPath);
    // Each size is checked before the header it covers is read: first the DOS header, then the
    // place it gives for the NT headers.
    REQUIRE(image.size() > sizeof(IMAGE_DOS_HEADER));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(image.data());
    REQUIRE(dos->e_magic == IMAGE_DOS_SIGNATURE);
    REQUIRE(std::size_t(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS) <= image.size());
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(image.data() + dos->e_lfanew);
    REQUIRE(nt->Signature == IMAGE_NT_SIGNATURE);
    // The test is a program of the same width, so its header type fits.
    REQUIRE(nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR_MAGIC);
    const IMAGE_OPTIONAL_HEADER &header = nt->OptionalHeader;
    CHECK(versionText(header.MajorSubsystemVersion, header.MinorSubsystemVersion) == floor);
    CHECK(versionText(header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion)
          == floor);
    CHECK(header.MajorSubsystemVersion >= 6);
}

TEST_CASE("the icon at every size Windows shows it, drawn from the picture, none left to scale")
{
    const Picture picture = readXpm(fileText(picturePath));
    // The comparison below indexes the picture as 32 by 32, so another size has to end the test
    // here.
    REQUIRE(picture.size() == 32);
    REQUIRE(picture[0].size() == 32);
    Resources program;
    REQUIRE(program.module);
    const auto [group, groupBytes] = program.data(L"MAINICON", RT_GROUP_ICON);
    REQUIRE(group);
    REQUIRE(groupBytes >= sizeof(GroupHeader));
    const auto *header = reinterpret_cast<const GroupHeader *>(group);
    // The entries follow the header directly, 6 bytes into the resource.
    const auto *entries = reinterpret_cast<const GroupEntry *>(group + sizeof(GroupHeader));

    for (int size : {16, 32, 48, 256}) {
        CAPTURE(size);
        // The image Windows takes for that size, and what it makes of it.
        const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE *>(group), TRUE, size, size,
                                                   LR_DEFAULTCOLOR);
        REQUIRE(id != 0);
        const auto [bits, bytes] = program.data(MAKEINTRESOURCEW(id), RT_ICON);
        REQUIRE(bits);
        // Width and height of 0 without LR_DEFAULTSIZE keep the image's own size, so nothing is
        // scaled before the pixels are compared.
        HICON icon = CreateIconFromResourceEx(const_cast<BYTE *>(bits), bytes, TRUE, 0x00030000,
                                              0, 0, LR_DEFAULTCOLOR);
        REQUIRE(icon);
        int width = 0, height = 0;
        const Picture pixels = iconPixels(icon, width, height);
        DestroyIcon(icon);
        CHECK(width == size);
        // Ends the test on a mismatch, because the loops below index the rows by size.
        REQUIRE(height == size);

        // No blur: every pixel is one of the picture's pixels under it,
        // colour or transparency; the whole sizes repeat each pixel.
        int faults = 0;
        // Faults are counted and checked once, so a wrong image gives one failure and not
        // thousands.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const auto [x0, x1] = covered(x, size, 32);
                const auto [y0, y1] = covered(y, size, 32);
                const auto &got = pixels[std::size_t(y)][std::size_t(x)];
                bool found = false;
                // 32 and 256 are whole multiples, where exactly one picture pixel is right: at
                // 256, row 9 comes from 9 * 32 / 256 = 1. For 16 and 48 any covered pixel will do.
                if (size % 32 == 0)
                    found = picture[std::size_t(y * 32 / size)][std::size_t(x * 32 / size)] == got;
                for (int sy = y0; sy <= y1 && size % 32 != 0; ++sy)
                    for (int sx = x0; sx <= x1; ++sx)
                        found = found || picture[std::size_t(sy)][std::size_t(sx)] == got;
                faults += found ? 0 : 1;
            }
        CHECK(faults == 0);

        if (size == 32) {
            // The 32 × 32 image in 16 colours.
            const auto entry = std::find_if(entries, entries + header->count,
                                            [&](const GroupEntry &e) { return e.id == id; });
            // The lookup gave a resource number and not a position, so the entry is searched for
            // by that number.
            REQUIRE(entry != entries + header->count);
            CHECK(int(entry->colours) == 16);
            // Four bits per pixel are what 16 colours need; the directory's count and the image's
            // own header have to agree.
            CHECK(reinterpret_cast<const BITMAPINFOHEADER *>(bits)->biBitCount == 4);
        }
    }
}

int main(int argc, char **argv)
{
    // The program's own options are taken out first, so that doctest parses only what is left.
    programPath = takeOption(argc, argv, "program");
    description = takeOption(argc, argv, "description");
    picturePath = takeOption(argc, argv, "picture");
    licencePath = takeOption(argc, argv, "licence");
    // The result of the tests becomes the exit code, which tells the caller whether any failed.
    return doctest::Context(argc, argv).run();
}
