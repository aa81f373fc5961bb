#include "shell/ui/tf_kelm.h"

#include "framework/app/current_module.h"
#include "framework/ui/form_registry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::shell;
using namespace Qt::StringLiterals;

namespace {

// A window that keeps the module it saw when created.
void registerRecorder(const QString &className)
{
    // The factory runs later, when a caption is opened, so it holds its own copy of the name.
    registerFormClass(className, [className] {
        auto *form = new QWidget;
        form->setObjectName(className);
        // Read during creation: a module written after the form was made would leave the old value
        // here.
        form->setProperty("modulo", app::ModuloAtual());
        return form;
    });
}

TEST(ModuloAtual, EachMenuWritesItsModuleBeforeOpeningTheSharedRegisters)
{
    for (const char *name : {"TfrmSecao", "TfrmLocal", "TfrmSubCategoria"})
        registerRecorder(QString::fromUtf8(name));
    TF_kelm window;
    window.setModuloAtual(QString());
    EXPECT_TRUE(app::ModuloAtual().isEmpty());

    // The suffix is no guide to the module: plain "Seção" belongs to Estoques, but plain
    // "Sub-Categoria" belongs to Compras.
    const struct {
        const char *caption;
        const char *module;
        const char *className;
    } cases[] = {
        {"Seção", "Estoques", "TfrmSecao"},
        {"Categoria/Local", "Estoques", "TfrmLocal"},
        {"Sub-Categoria - Estoques", "Estoques", "TfrmSubCategoria"},
        {"Seção - Compras", "Compras", "TfrmSecao"},
        {"Categoria/Local - Compras", "Compras", "TfrmLocal"},
        {"Sub-Categoria", "Compras", "TfrmSubCategoria"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // The other menu opened something last.
        window.setModuloAtual(QString::fromUtf8(c.module) == u"Compras"_s ? u"Estoques"_s
                                                                          : u"Compras"_s);
        ASSERT_TRUE(window.AbreRegistroCompartilhado(QString::fromUtf8(c.caption)));
        EXPECT_EQ(window.ModuloAtual(), QString::fromUtf8(c.module));
        EXPECT_EQ(app::ModuloAtual(), QString::fromUtf8(c.module));
        const QList<QMdiSubWindow *> subs = window.mdiArea()->subWindowList();
        ASSERT_FALSE(subs.isEmpty());
        // The default list order is by creation, so the last entry is the window just opened.
        QWidget *form = subs.last()->widget();
        EXPECT_EQ(form->objectName(), QString::fromUtf8(c.className));
        EXPECT_EQ(form->property("modulo").toString(), QString::fromUtf8(c.module));
    }

    // Other captions are not the shared registers: nothing opens and the module stays.
    const qsizetype open = window.mdiArea()->subWindowList().size();
    EXPECT_FALSE(window.AbreRegistroCompartilhado(u"Marcas"_s));
    // Differs from a known caption in the case of its first letter, so matching is case-sensitive.
    EXPECT_FALSE(window.AbreRegistroCompartilhado(u"seção"_s));
    EXPECT_EQ(window.ModuloAtual(), u"Compras"_s);
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), open);
    EXPECT_TRUE(TF_kelm::RegistroDoMenu(u"Textos fiscais"_s).classe.isEmpty());

    // A register that keeps one window while open is brought back, not wrapped again.
    QPointer<QWidget> kept;
    registerFormClass(u"TfrmSecao"_s, [&kept]() -> QWidget * {
        if (!kept)
            kept = new QWidget;
        return kept.data();
    });
    ASSERT_TRUE(window.AbreRegistroCompartilhado(u"Seção"_s));
    ASSERT_TRUE(window.AbreRegistroCompartilhado(u"Seção - Compras"_s));
    EXPECT_EQ(window.ModuloAtual(), u"Compras"_s);
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), open + 1);
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), kept->parentWidget());
    // The previous factory refers to the local pointer and must be replaced before that goes out
    // of scope.
    registerRecorder(u"TfrmSecao"_s);
    window.setModuloAtual(QString());
}

} // namespace
