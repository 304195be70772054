#include "assets/decode.h"
#include "assets/pictures.h"
#include "assets/stored_files.h"
#include "picture_pixels.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace mirutena::assets {
namespace {

using enum core::ElementName;
using core::ElementName;
using testing::pixelsOf;
using testing::viewsInto;

struct Design
{
    core::ElementId id;
    const char *file; // nullptr: the element starts without a picture
};

const Design form1Design[] = {
    { { Image1, 0 }, "symbol0_sun.ico" },
    { { Image1, 1 }, "symbol1_cloud.ico" },
    { { Image1, 2 }, "symbol2_umbrella.ico" },
    { { Image1, 3 }, "symbol3_snowman.ico" },
    { { Image1, 4 }, "symbol4_pig.ico" },
    { { Image2, 0 }, nullptr },
    { { Image2, 1 }, nullptr },
    { { Image2, 2 }, nullptr },
    { { Image2, 3 }, nullptr },
    { { Image2, 4 }, nullptr },
    { { Image2, 5 }, nullptr },
    { { Image3, 0 }, "eye1_start.ico" },
    { { Image3, 1 }, "eye1_open.ico" },
    { { Image3, 2 }, "eye1_closed.ico" },
    { { Image4, 0 }, "eye2_start.ico" },
    { { Image4, 1 }, "eye2_open.ico" },
    { { Image4, 2 }, "eye2_closed.ico" },
    { { Image5, 0 }, nullptr },
    { { Image5, 1 }, "portrait1.bmp" },
    { { Image5, 2 }, "portrait2.bmp" },
    { { Image5, 3 }, "portrait3.bmp" },
    { { Image5, 4 }, "portrait4.bmp" },
    { { Image5, 5 }, "portrait5.bmp" },
    { { Image5, 6 }, "portrait6.bmp" },
    { { Label1, 0 }, nullptr },
    { { Label2, 0 }, nullptr },
};

std::string describe(core::ElementId id)
{
    constexpr const char *names[]
        = { "Image1", "Image2", "Image3", "Image4", "Image5", "Label1", "Label2" };
    return std::string(names[static_cast<int>(id.name)]) + "(" + std::to_string(id.index) + ")";
}

bool isIcon(std::string_view file)
{
    return file.ends_with(".ico");
}

TEST(Form1Pictures, GivesEveryElementItsDesignPictureDecodedOnce)
{
    const Form1Pictures pictures;
    std::set<const core::Picture *> distinct;
    for (const Design &design : form1Design) {
        SCOPED_TRACE(describe(design.id));
        const core::Picture *picture = pictures.designPicture(design.id);
        if (design.file == nullptr) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(pictures.designPicture(design.id), picture) << "decoded again";
        distinct.insert(picture);

        const auto bytes = storedFile(design.file);
        const core::Picture expected
            = isIcon(design.file) ? decodeIcon(bytes) : decodeBitmap(bytes);
        EXPECT_EQ(picture->masked(), expected.masked());
        EXPECT_EQ(picture->width(), expected.width());
        EXPECT_EQ(picture->height(), expected.height());
        EXPECT_EQ(pixelsOf(*picture), pixelsOf(expected));
    }
    EXPECT_EQ(distinct.size(), 17u);
}

// A portrait holds no pixels of its own: its indices are its built-in
// file's rows. An icon holds its own 32 x 32 indices, with a palette entry
// for its transparent pixels.
TEST(Form1Pictures, PortraitsViewTheirStoredFilesAndIconsHoldSmallIndices)
{
    const Form1Pictures pictures;
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("portrait " + std::to_string(k));
        const core::Picture *portrait = pictures.designPicture({ Image5, k });
        EXPECT_TRUE(portrait->pixels().empty());
        EXPECT_EQ(portrait->indices().size(), 256u * 192u);
        EXPECT_TRUE(viewsInto(*portrait, storedFile("portrait" + std::to_string(k) + ".bmp")));
    }
    for (const ElementName eye : { Image1, Image3, Image4 }) {
        const core::Picture *icon = pictures.designPicture({ eye, 1 });
        EXPECT_TRUE(icon->pixels().empty());
        EXPECT_EQ(icon->indices().size(), 32u * 32u);
        EXPECT_EQ(icon->palette().size(), 17u);
    }
}

TEST(Form1Pictures, WindowIconIsThePigFaceSymbolItself)
{
    const Form1Pictures pictures;
    EXPECT_EQ(&pictures.windowIcon(), pictures.designPicture({ Image1, 4 }));
}

TEST(Form1Pictures, RefusesElementsTheWindowDoesNotHave)
{
    const Form1Pictures pictures;
    const core::ElementId strangers[] = {
        { Image1, -1 },
        { Image1, 5 },
        { Image2, 6 },
        { Image3, 3 },
        { Image4, 3 },
        { Image5, 7 },
        { Label2, 1 },
    };
    for (const core::ElementId &id : strangers) {
        EXPECT_THROW(pictures.designPicture(id), std::out_of_range) << describe(id);
    }
}

TEST(VersionLogo, IsTheOpaqueLogoBitmapDecodedAtEachCall)
{
    const core::Picture first = versionLogo();
    const core::Picture second = versionLogo();
    EXPECT_EQ(first.width(), 96);
    EXPECT_EQ(first.height(), 96);
    EXPECT_FALSE(first.masked());
    EXPECT_NE(first.indices().data(), second.indices().data());
    EXPECT_EQ(pixelsOf(first), pixelsOf(decodeBitmap(storedFile("logo.bmp"))));
}

TEST(WindowIconFile, IsThePigFaceFileStoredOnce)
{
    const auto file = windowIconFile();
    EXPECT_EQ(file.size(), 766u);
    EXPECT_EQ(file.data(), storedFile("symbol4_pig.ico").data());
}

TEST(StoredFile, RefusesAnUnknownName)
{
    EXPECT_THROW(storedFile("portrait7.bmp"), std::out_of_range);
}

} // namespace
} // namespace mirutena::assets
