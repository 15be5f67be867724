// The application style hands out each standard icon once made, by layout direction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>

#include "app/CachedIconStyle.h"
#include "support/GuiTestEnv.h"

namespace {

// QIcon has no equality operator, so icons are compared by their pixels at one fixed size.
QImage imageOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

TEST(CachedIconStyleTest, IconsAreTheStylesOwnAndFollowTheLayoutDirection)
{
    ensureGuiApp();
    auto* style = dynamic_cast<CachedIconStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr) << "the tests' application runs the program's style";
    struct Case {
        QStyle::StandardPixmap icon;
        bool mirrored;  // its right-to-left form is another image
    };
    const Case cases[] = {{QStyle::SP_DialogOkButton, false},
                          {QStyle::SP_DialogCancelButton, false},
                          {QStyle::SP_ArrowBack, true},
                          {QStyle::SP_ArrowForward, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.icon));
        const QImage ltr = imageOf(style->standardIcon(c.icon));
        // The direction is application-wide and has to change before the icon is requested. It is
        // set back further down in the same pass, as the next case takes its ltr image first.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        const QImage rtl = imageOf(style->standardIcon(c.icon));
        EXPECT_EQ(imageOf(style->baseStyle()->standardIcon(c.icon)), rtl);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // asked again, after the other direction was cached
        EXPECT_EQ(imageOf(style->standardIcon(c.icon)), ltr);
        EXPECT_EQ(imageOf(style->baseStyle()->standardIcon(c.icon)), ltr);
        EXPECT_FALSE(ltr.isNull());
        // Checks both ways: arrows must differ between directions, while the buttons must not. An
        // icon cached without regard to direction would make the arrows equal.
        EXPECT_EQ(ltr != rtl, c.mirrored);
    }
}

}  // namespace
