/*
 * Checks that file requests reach the scripted picker created last, and that a grid export
 * replaces its target file whole. ScriptedFilePicker answers from a queue filled by choose() and
 * chooseMany(), logs requests in pedidos(), and hands over to the previous picker when it goes out
 * of scope. An empty queue counts as a cancel and gives an empty result.
 */
#include "framework/core/errors.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

using namespace tarvo;
using namespace Qt::StringLiterals;

TEST(FilePicker, EveryRequestGoesToTheInstalledPickerUntilItIsGone)
{
    {
        ui::ScriptedFilePicker outer;
        outer.choose(u"/tmp/a.pdf"_s);
        {
            ui::ScriptedFilePicker inner;
            inner.choose(u"/tmp/b.png"_s);
            EXPECT_EQ(ui::EscolheArquivo(
                          {ui::PedidoArquivo::Tipo::Abrir, u"Imagem"_s, {}, u"Imagens (*.png)"_s}),
                      u"/tmp/b.png"_s);
            EXPECT_EQ(inner.pedidos().first().filtro, u"Imagens (*.png)"_s);
            // Nothing queued: cancelled.
            EXPECT_EQ(ui::EscolheArquivo({}), QString());
            EXPECT_EQ(inner.pedidos().size(), 2);
        }
        EXPECT_EQ(ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Salvar, u"PDF"_s, {}, {}}),
                  u"/tmp/a.pdf"_s);
        // The two requests made while inner lived are not in this log, and they did not use up the
        // answer queued in outer.
        EXPECT_EQ(outer.pedidos().size(), 1);
    }
}

TEST(FilePicker, ASeveralFilesRequestGivesEveryChosenPath)
{
    ui::ScriptedFilePicker picker;
    picker.chooseMany({u"/tmp/a.xml"_s, u"/tmp/b.xml"_s}).choose(u"/tmp/c.xml"_s);
    EXPECT_EQ(ui::EscolheArquivos({ui::PedidoArquivo::Tipo::Abrir, u"XML"_s, {}, u"*.xml"_s}),
              (QStringList{u"/tmp/a.xml"_s, u"/tmp/b.xml"_s}));
    // The request was made as Abrir, yet it is logged as AbrirVarios: going through
    // EscolheArquivos changes the type.
    EXPECT_EQ(picker.pedidos().first().tipo, ui::PedidoArquivo::Tipo::AbrirVarios);
    // An answer of one file for a single request, then cancelled.
    EXPECT_EQ(ui::EscolheArquivos({}), QStringList{u"/tmp/c.xml"_s});
    EXPECT_EQ(ui::EscolheArquivos({}), QStringList());
}

TEST(GridExporter, TheFileIsReplacedWholeAndNoTemporaryIsLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"grade.txt"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 4096 bytes are far more than this one-row export, so writing over the old file without
        // cutting it would leave some x behind.
        old.write(QByteArray(4096, 'x'));
    }
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s});
    model.setItem(0, 0, new QStandardItem(u"1"_s));
    model.setItem(0, 1, new QStandardItem(u"ARROZ"_s));
    QTableView grid;
    grid.setModel(&model);
    ui::exportGrid(grid, ui::GridExportType::Text, path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_FALSE(bytes.contains('x'));
    EXPECT_TRUE(bytes.contains("ARROZ"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"grade.txt"_s});
    // The folder falta does not exist, so the export has to report the failure by throwing.
    EXPECT_THROW(ui::exportGrid(grid, ui::GridExportType::Text, dir.filePath(u"falta/grade.txt"_s)),
                 Error);
}
