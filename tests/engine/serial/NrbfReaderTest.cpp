// Reading and writing binary object streams against files written by the standard serializer.
#include "engine/serial/NrbfReader.h"

#include "engine/serial/NrbfWriter.h"
#include "support/NrbfFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace mw {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kLibrary = "GameCore, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string ReadText(const std::string& name) {
    const Bytes b = test::ReadNrbfFixture(name);
    return std::string(b.begin(), b.end());
}

std::string FloatText(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// The same text the fixtures' .expected.txt files hold: class, then one member=value line per member.
std::string Render(const NrbfClassRecord& r) {
    std::ostringstream out;
    out << "class=" << r.className << "\n";
    for (const auto& m : r.members) {
        out << m.name() << "=";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    out << "null";
                else if constexpr (std::is_same_v<T, bool>)
                    out << (v ? "true" : "false");
                else if constexpr (std::is_same_v<T, int32_t>)
                    out << v;
                else if constexpr (std::is_same_v<T, float>)
                    out << FloatText(v);
                else if constexpr (std::is_same_v<T, std::string>)
                    out << '"' << v << '"';
                else {
                    for (size_t i = 0; i < v.size(); ++i) {
                        if (i) out << ",";
                        if constexpr (std::is_same_v<T, std::vector<bool>>)
                            out << (v[i] ? "true" : "false");
                        else if constexpr (std::is_same_v<T, std::vector<float>>)
                            out << FloatText(v[i]);
                        else
                            out << v[i];
                    }
                }
            },
            m.value());
        out << "\n";
    }
    return out.str();
}

void PutInt32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

Bytes With32(Bytes b, size_t at, int32_t v) {
    PutInt32(b, at, v);
    return b;
}

Bytes With8(Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}

Bytes Splice(Bytes b, size_t at, size_t removed, const Bytes& inserted) {
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + removed));
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    return b;
}

const std::array<const char*, 7> kFixtures = {
    "progress-default",    "progress-rich",    "progress-empty-id", "progress-null-id",
    "progress-unicode-id", "settings-default", "settings-custom",
};

TEST(NrbfReader, EveryFixtureReadsToItsExpectedValuesAndWritesBackByteForByte) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const Bytes bytes = test::ReadNrbfFixture(std::string(name) + ".bin");
        const auto read = NrbfReader::Read(bytes);
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(Render(read.value()), ReadText(std::string(name) + ".expected.txt"));
        EXPECT_EQ(read.value().libraryName, kLibrary);
        EXPECT_EQ(NrbfWriter::Write(read.value()), bytes);
    }
}

TEST(NrbfReader, EveryTruncationOfEveryFixtureIsDamaged) {
    for (const char* name : kFixtures) {
        const Bytes bytes = test::ReadNrbfFixture(std::string(name) + ".bin");
        for (size_t n = 0; n < bytes.size(); ++n) {
            const auto read = NrbfReader::Read(std::span<const uint8_t>(bytes.data(), n));
            EXPECT_FALSE(read.ok()) << name << " cut to " << n << " bytes";
            EXPECT_FALSE(read.reason().empty());
        }
    }
}

// Offsets are those of progress-default.bin: 0x65 member count, 0xDC/0xE7 the type of `level`,
// 0xF2 the class's library id, 0xFB the identifier's length prefix, 0x130/0x131 the first member
// reference, 0x14C the first array record, 0x163 the second array's id, 0x17D the third array's length.
TEST(NrbfReader, DamagedStreamsAreRejectedWithAReason) {
    const Bytes base = test::ReadNrbfFixture("progress-default.bin");
    const std::string text = "level=37\ntier=4\n";
    Bytes garbage(base.begin(), base.begin() + 17);  // a valid header, then noise
    uint32_t x = 12345;
    for (int i = 0; i < 400; ++i) garbage.push_back(static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24));
    Bytes twoClasses = base;
    twoClasses.insert(twoClasses.end() - 1, base.begin() + 0x56, base.begin() + 0x14C);
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty file", {}, "ends inside the header"},
        {"text file", Bytes(text.begin(), text.end()), "not a serialised stream"},
        {"garbage after a valid header", garbage, ""},
        {"stream version 2.0", With32(base, 9, 2), "unsupported stream version"},
        {"string length beyond the file", Splice(base, 0xFB, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
         "a string value length 2147483647 exceeds"},
        {"string length one past the file", With8(Bytes(base.begin(), base.begin() + 0x100), 0xFB, 5),
         "a string value length 5 exceeds"},
        {"length prefix of six bytes", Splice(base, 0xFB, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         "bad or cut length prefix of a string value"},
        {"member count beyond the file", With32(base, 0x65, 0x7FFFFFFF), "member count"},
        {"negative member count", With32(base, 0x65, -1), "member count"},
        {"array length beyond the file", With32(base, 0x17D, 0x7FFFFFFF), "array length"},
        {"negative array length", With32(base, 0x17D, -5), "array length"},
        {"unknown top-level record", With8(base, 0x14C, 7), "unexpected record type 7"},
        {"unknown member value record", With8(base, 0x130, 4), "unexpected record type 4"},
        {"unsupported member binary type", With8(base, 0xDC, 4), "unsupported binary type"},
        {"unsupported primitive type", With8(base, 0xE7, 6), "unsupported primitive type"},
        {"dangling member reference", With32(base, 0x131, 42), "object 42"},
        {"reference to the root itself", With32(base, 0x131, 1), "object 1"},
        {"reference to an array of booleans", With32(base, 0x131, 6), "wrong kind"},
        {"reference to the string", With32(base, 0x131, 3), "wrong kind"},
        {"duplicate object id", With32(base, 0x163, 4), "used twice"},
        {"undefined library", With32(base, 0xF2, 7), "undefined library"},
        {"header names another root", With32(base, 1, 9), "root object 9"},
        {"no message end", With8(base, base.size() - 1, 0x0F), "ends inside an array record"},
        {"second class record", twoClasses, "second class record"},
    };
    for (const auto& c : cases) {
        const auto read = NrbfReader::Read(c.bytes);
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.reason().find(c.reason), std::string::npos) << c.what << ": " << read.reason();
    }
}

TEST(NrbfReader, GarbageNeverCrashesTheReader) {
    // Random bytes after a valid header, and single-byte corruptions of a real file at every offset.
    uint32_t x = 7;
    for (int run = 0; run < 200; ++run) {
        Bytes b = {0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 64; ++i) b.push_back(static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24));
        (void)NrbfReader::Read(b);
    }
    const Bytes base = test::ReadNrbfFixture("progress-rich.bin");
    for (size_t at = 0; at < base.size(); ++at) {
        for (uint8_t v : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            Bytes b = base;
            b[at] = v;
            const auto read = NrbfReader::Read(b);
            if (!read.ok()) {
                EXPECT_FALSE(read.reason().empty());
            }
        }
    }
}

TEST(NrbfReader, ReferencesResolveByIdNotByPosition) {
    // progress-rich with the score references swapped: each member follows its id to the other array.
    Bytes swapped = test::ReadNrbfFixture("progress-rich.bin");
    PutInt32(swapped, 0x131, 5);
    PutInt32(swapped, 0x136, 4);
    const auto read = NrbfReader::Read(swapped);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(*read.value().Find("originalScores")->AsInt32Array(), (std::vector<int32_t>{4500, 2500, 7}));
    EXPECT_EQ(*read.value().Find("speedScores")->AsInt32Array(), (std::vector<int32_t>{50000, 30000, 12}));

    // Other ids for the root and the library, and another library name, read the same values.
    Bytes renumbered = test::ReadNrbfFixture("settings-custom.bin");
    PutInt32(renumbered, 1, 50);     // header root id
    PutInt32(renumbered, 0x12, 77);  // library id
    PutInt32(renumbered, 0x57, 50);  // class object id
    PutInt32(renumbered, 0xAE, 77);  // class's library id
    renumbered = Splice(renumbered, 0x16, 64, {3, 'L', 'i', 'b'});
    const auto again = NrbfReader::Read(renumbered);
    ASSERT_TRUE(again.ok()) << again.reason();
    EXPECT_EQ(again.value().libraryName, "Lib");
    EXPECT_EQ(Render(again.value()), ReadText("settings-custom.expected.txt"));
}

// A hand-made stream: one class record of `names.size()` Int32-array members. The first holds an
// array of `length` elements; every other member refers back to it (or to a string, for strings).
Bytes SharedReferenceStream(int32_t members, int32_t length, bool strings) {
    Bytes b = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    auto put32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    auto putText = [&](const std::string& t) {
        b.push_back(static_cast<uint8_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
    };
    b.push_back(0x0C);  // library
    put32(2);
    putText("Lib");
    b.push_back(0x05);  // class with members and types
    put32(1);
    putText("Bomb");
    put32(members);
    for (int32_t i = 0; i < members; ++i) putText("m" + std::to_string(i));
    for (int32_t i = 0; i < members; ++i) b.push_back(strings ? 1 : 7);  // String or PrimitiveArray
    if (!strings)
        for (int32_t i = 0; i < members; ++i) b.push_back(8);  // of Int32
    put32(2);
    if (strings) {
        b.push_back(0x06);  // string record, id 3
        put32(3);
        putText(std::string(static_cast<size_t>(length), 'x'));
    } else {
        b.push_back(0x0F);  // array record, id 3
        put32(3);
        put32(length);
        b.push_back(8);
        for (int32_t i = 0; i < length; ++i) put32(i);
    }
    for (int32_t i = 1; i < members; ++i) {
        b.push_back(0x09);  // member reference to object 3
        put32(3);
    }
    b.push_back(0x0B);
    return b;
}

TEST(NrbfReader, SharedReferencesCannotMakeTheRecordOutgrowItsFile) {
    // Every member pointing at one 80 KB array would copy it 600 times (48 MB from a 90 KB file).
    const Bytes bomb = SharedReferenceStream(600, 20000, false);
    const auto read = NrbfReader::Read(bomb);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.reason().find("outgrow its file"), std::string::npos) << read.reason();

    // A short string shared by a few members, as a writer that interns strings would emit, still reads.
    const auto shared = NrbfReader::Read(SharedReferenceStream(3, 5, true));
    ASSERT_TRUE(shared.ok()) << shared.reason();
    EXPECT_EQ(shared.value().members.size(), 3u);
    EXPECT_EQ(*shared.value().Find("m2")->AsString(), "xxxxx");

    // A member count far beyond any record is refused before a table is made for it, even when
    // the bytes after it would cover the count.
    Bytes wide = SharedReferenceStream(1, 1, false);
    PutInt32(wide, 0x24, 100000);  // the member count
    wide.resize(wide.size() + 300000, 0);
    const auto tooWide = NrbfReader::Read(wide);
    ASSERT_FALSE(tooWide.ok());
    EXPECT_NE(tooWide.reason().find("more than a record can have"), std::string::npos) << tooWide.reason();
}

TEST(NrbfReader, InlineValuesAndTrailingBytesAreAccepted) {
    // An array written in the member's slot instead of referenced, and bytes after the message end.
    Bytes b = test::ReadNrbfFixture("progress-default.bin");
    const Bytes array(b.begin() + 0x14C, b.begin() + 0x162);  // originalScores' record, id 4
    b.erase(b.begin() + 0x14C, b.begin() + 0x162);
    b = Splice(b, 0x130, 5, array);
    b.push_back(0xAB);
    const auto read = NrbfReader::Read(b);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(Render(read.value()), ReadText("progress-default.expected.txt"));
}

TEST(NrbfReader, InvalidUtf8BecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string stored, read;
    } cases[] = {
        {"ok-\xC3\xBC-\xF0\x9F\x98\x80", "ok-\xC3\xBC-\xF0\x9F\x98\x80"},
        {"a\x80"
         "b",
         "a" + fffd + "b"},
        {"\xE6\x97", fffd},                               // cut three-byte sequence
        {"\xC0\xAF", fffd + fffd},                        // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
    };
    for (const auto& c : cases) {
        NrbfClassRecord r{"C", "L", {NrbfMember::String("s", c.stored)}};
        const auto read = NrbfReader::Read(NrbfWriter::Write(r));
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(*read.value().Find("s")->AsString(), c.read);
    }
}

TEST(NrbfWriter, EveryMemberKindRoundTrips) {
    // Lengths 127, 128 and 16384 cross the one-, two- and three-byte length prefixes.
    NrbfClassRecord r{"Everything",
                      std::string(128, 'l'),
                      {
                          NrbfMember::Boolean("b", true),
                          NrbfMember::Int32("i", -2147483647 - 1),
                          NrbfMember::Single("f", -0.125f),
                          NrbfMember::String("s127", std::string(127, 's')),
                          NrbfMember::String("s16384", std::string(16384, 't')),
                          NrbfMember::String("none", std::nullopt),
                          NrbfMember::String("empty", std::string()),
                          NrbfMember::BooleanArray("ba", std::vector<bool>{true, false, true}),
                          NrbfMember::Int32Array("ia", std::vector<int32_t>{}),
                          NrbfMember::SingleArray("fa", std::vector<float>{1.5f, -3.0f}),
                          NrbfMember::Int32Array("nullArray", std::nullopt),
                      }};
    const Bytes bytes = NrbfWriter::Write(r);
    const auto read = NrbfReader::Read(bytes);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read.value(), r);
    EXPECT_EQ(NrbfWriter::Write(read.value()), bytes);
}

}  // namespace
}  // namespace mw
