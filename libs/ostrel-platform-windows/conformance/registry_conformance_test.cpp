// The registry's promises: keys opened and created with their access rights, values written and read
// by size first, ERROR_MORE_DATA for a buffer too small, ERROR_FILE_NOT_FOUND for what is not there,
// names without regard to letter case, and the keys of programs started at sign-in.
#include <cstring>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/registry_world.hpp"

namespace ostrel::platform::conformance {
namespace {

// Query access serves the size and data reads, write access the setting and deleting, so one
// scratch handle can do both.
constexpr std::uint32_t kReadWrite = win::key_access::kQueryValue | win::key_access::kWrite;

// Gives each case its own registry world and a way to make and open that world's scratch key. Raw
// handles from create_key and open_key are closed by hand in the cases; those wrapped in
// OpenRegistryKey are not.
class RegistryConformance : public ConformanceTest {
protected:
    const win::RegistrySystem& registry() const { return systems().registry; }

    // The scratch key, made, open to read and write.
    std::unique_ptr<win::OpenRegistryKey> scratch() const {
        // Creating a key that is already there opens it, so this works whether or not the case has
        // made the scratch key before.
        auto key = registry().create_key(world.scratch_key(), kReadWrite);
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded here and null returned; callers must check for null before using the key.
        EXPECT_TRUE(key.has_value()) << key.error();
        if (!key) return nullptr;
        return std::make_unique<win::OpenRegistryKey>(registry(), *key);
    }

    RegistryWorld world{backend};
};

TEST_F(RegistryConformance, WhatIsNotThereIsFileNotFound) {
    // This has to come before scratch(), which creates the very key that must be missing here.
    EXPECT_EQ(registry().open_key(world.scratch_key(), win::key_access::kQueryValue),
              std::unexpected(win::kErrorFileNotFound));
    auto key = scratch();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(registry().query_value_info(key->get(), u"KESTOVAN"), std::unexpected(win::kErrorFileNotFound));
    // The buffer has room to spare, so the answer can only concern the missing name, not the size.
    std::vector<std::uint8_t> buffer(16);
    EXPECT_EQ(registry().query_value(key->get(), u"KESTOVAN", buffer),
              std::unexpected(win::kErrorFileNotFound));
    EXPECT_EQ(registry().delete_value(key->get(), u"KESTOVAN"), win::kErrorFileNotFound);
}

TEST_F(RegistryConformance, CreatingAKeyMakesTheKeysAboveIt) {
    const std::u16string deep = world.scratch_key() + u"\\Explorer\\StartupApproved\\Run";
    // Only the deepest key is created by name; the ones above it must come into being through this
    // single call.
    auto made = registry().create_key(deep, win::key_access::kWrite);
    ASSERT_TRUE(made.has_value()) << made.error();
    registry().close_key(*made);
    // open_key does not create what is missing, so each success shows that the key was made by the
    // create above.
    for (const std::u16string& path : {world.scratch_key(), world.scratch_key() + u"\\Explorer", deep}) {
        auto opened = registry().open_key(path, win::key_access::kQueryValue);
        ASSERT_TRUE(opened.has_value()) << opened.error();
        registry().close_key(*opened);
    }
    // Creating what is there opens it.
    auto again = registry().create_key(deep, win::key_access::kWrite);
    ASSERT_TRUE(again.has_value()) << again.error();
    registry().close_key(*again);
}

TEST_F(RegistryConformance, ValuesReadBackWithTheirTypeSizeAndBytes) {
    const std::vector<std::uint8_t> approved = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> dword = {0x01, 0x00, 0x00, 0x00};
    struct Case {
        std::u16string name;
        win::RegistryType type;
        std::vector<std::uint8_t> data;
    };
    // The cases cover text with letters outside ASCII, raw bytes, data of no length and a
    // four-byte number stored lowest byte first.
    const Case cases[] = {
        {u"KESTOVAN", win::RegistryType::Sz,
         win::reg_sz_bytes(u"\"C:\\\uD504\uB85C\uADF8\uB7A8\\kestovan.exe\" --autostart")},
        {u"Approved", win::RegistryType::Binary, approved},
        {u"Empty", win::RegistryType::Binary, {}},
        {u"AppsUseLightTheme", win::RegistryType::Dword, dword},
        {u"", win::RegistryType::Sz, win::reg_sz_bytes(u"the key's default value")},
    };
    auto key = scratch();
    ASSERT_NE(key, nullptr);
    for (const Case& c : cases) {
        // Narrowed only to label failure messages, which works because the names here are plain
        // ASCII.
        const std::string name(c.name.begin(), c.name.end());
        ASSERT_EQ(registry().set_value(key->get(), c.name, c.type, c.data), win::kErrorSuccess) << name;
        const auto info = registry().query_value_info(key->get(), c.name);
        ASSERT_EQ(info, (win::RegistryValueInfo{c.type, static_cast<std::uint32_t>(c.data.size())})) << name;

        // Read as the logic reads: into a zero-filled buffer of the size asked for.
        std::vector<std::uint8_t> buffer(c.data.size(), 0);
        // The read must report the same type and size as the size query did, and the next check
        // compares the bytes themselves.
        EXPECT_EQ(registry().query_value(key->get(), c.name, buffer), info) << name;
        EXPECT_EQ(buffer, c.data) << name;
        // With no data there is no shorter buffer to try: size() - 1 would wrap round to a huge
        // unsigned number.
        if (c.data.empty()) continue;
        // One byte short is the closest miss: the four-byte number is read into three bytes and
        // must be refused, not cut off.
        std::vector<std::uint8_t> short_buffer(c.data.size() - 1, 0);
        EXPECT_EQ(registry().query_value(key->get(), c.name, short_buffer),
                  std::unexpected(win::kErrorMoreData))
            << name;
    }
}

TEST_F(RegistryConformance, AValueIsReplacedAndDeletedByItsNameInAnyLetterCase) {
    auto key = scratch();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(registry().set_value(key->get(), u"Ostrel", win::RegistryType::Sz, win::reg_sz_bytes(u"old")),
              win::kErrorSuccess);
    const std::vector<std::uint8_t> record = {0x03, 0, 0, 0};
    // The second write differs in letter case, type and size, so finding Binary with 4 bytes below
    // proves that it replaced the old text instead of adding a second value.
    ASSERT_EQ(registry().set_value(key->get(), u"OSTREL", win::RegistryType::Binary, record),
              win::kErrorSuccess);
    EXPECT_EQ(registry().query_value_info(key->get(), u"ostrel"),
              (win::RegistryValueInfo{win::RegistryType::Binary, 4}));
    EXPECT_EQ(registry().delete_value(key->get(), u"oStReL"), win::kErrorSuccess);
    EXPECT_EQ(registry().query_value_info(key->get(), u"Ostrel"), std::unexpected(win::kErrorFileNotFound));
    // A second delete finds nothing, so no copy under another spelling was left behind.
    EXPECT_EQ(registry().delete_value(key->get(), u"Ostrel"), win::kErrorFileNotFound);
}

TEST_F(RegistryConformance, AKeyOpenedToReadRefusesWrites) {
    {
        // The value is written through a writable handle that lives only in this block; the checks
        // below use a separate handle opened with query access alone.
        auto key = scratch();
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(
            registry().set_value(key->get(), u"KESTOVAN", win::RegistryType::Sz, win::reg_sz_bytes(u"x")),
            win::kErrorSuccess);
    }
    auto opened = registry().open_key(world.scratch_key(), win::key_access::kQueryValue);
    ASSERT_TRUE(opened.has_value()) << opened.error();
    const win::OpenRegistryKey key(registry(), *opened);
    EXPECT_EQ(registry().set_value(key.get(), u"Other", win::RegistryType::Sz, win::reg_sz_bytes(u"y")),
              win::kErrorAccessDenied);
    // The value exists, so the refusal comes from the handle's rights and not from a missing name.
    EXPECT_EQ(registry().delete_value(key.get(), u"KESTOVAN"), win::kErrorAccessDenied);
    // Reading still works through the same handle, and the value has survived the refused delete.
    EXPECT_TRUE(registry().query_value_info(key.get(), u"KESTOVAN").has_value());
}

TEST_F(RegistryConformance, TheSignInKeysAreThere) {
    // Checked ahead of the Wine line below, so that this key is tested there too.
    auto run = registry().open_key(kRunKey, win::key_access::kQueryValue);
    ASSERT_TRUE(run.has_value()) << run.error();
    registry().close_key(*run);
    OSTREL_WINE_CANNOT("Wine keeps no Explorer\\StartupApproved\\Run key (its absence reads as allowed)");
    auto approved = registry().open_key(kStartupApprovedRunKey, win::key_access::kQueryValue);
    ASSERT_TRUE(approved.has_value()) << approved.error();
    registry().close_key(*approved);
}

}  // namespace
}  // namespace ostrel::platform::conformance
