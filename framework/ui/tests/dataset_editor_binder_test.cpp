// The editors bound to a record's fields.

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

// A name longer than its field shows its start when the record is loaded or moved to, whether
// the field is typed in or only shows it.
TEST(DatasetEditorBinder, ALongNameShowsItsStart)
{
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    t.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'DISTRIBUIDORA DE ALIMENTOS DEMONSTRACAO LTDA - MATRIZ'),"
                " (1, 2, 'DISTRIBUIDORA DE BEBIDAS DEMONSTRACAO LTDA - FILIAL NORTE')"_s);
    db::Dataset filiais(t.db());
    filiais.setSql(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = 1"
                   " ORDER BY COD_DIV"_s);
    filiais.Open();
    QWidget janela;
    auto *digitado = new QLineEdit(&janela);
    auto *mostrado = new QLineEdit(&janela);
    for (QLineEdit *e : {digitado, mostrado})
        e->setFixedWidth(120);
    ui::DatasetEditorBinder binder(filiais);
    binder.bindText(digitado, u"RAZAO_SOCIAL"_s);
    binder.bindDisplay(mostrado, u"RAZAO_SOCIAL"_s);
    binder.load();
    for (QLineEdit *e : {digitado, mostrado}) {
        ASSERT_TRUE(e->text().startsWith(u"DISTRIBUIDORA DE ALIMENTOS"_s));
        ASSERT_LT(e->width(), e->fontMetrics().horizontalAdvance(e->text()));
        EXPECT_EQ(e->cursorPosition(), 0);
    }
    filiais.Next();
    for (QLineEdit *e : {digitado, mostrado}) {
        EXPECT_TRUE(e->text().startsWith(u"DISTRIBUIDORA DE BEBIDAS"_s));
        EXPECT_EQ(e->cursorPosition(), 0);
    }
}

// A value that fits its field keeps the caret at its end, where the clerk's next key goes.
TEST(DatasetEditorBinder, AShortValueKeepsTheCaretAtItsEnd)
{
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    t.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    db::Dataset filiais(t.db());
    filiais.setSql(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = 1"_s);
    filiais.Open();
    QWidget janela;
    auto *campo = new QLineEdit(&janela);
    campo->setFixedWidth(120);
    ui::DatasetEditorBinder binder(filiais);
    binder.bindText(campo, u"RAZAO_SOCIAL"_s);
    binder.load();
    EXPECT_EQ(campo->text(), u"MATRIZ"_s);
    EXPECT_EQ(campo->cursorPosition(), 6);
}
