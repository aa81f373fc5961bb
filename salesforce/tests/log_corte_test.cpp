/*
 * Checks the text log written when an item is cut during capture: where the file goes, how it is
 * named and what its lines hold. Both tests pass the same sample cut to GravaLogCorte and vary
 * only the origin folder, which decides whether the log folder can be created.
 */
#include "salesforce/capture/log_corte.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The fixed date and time make the file name and the capture line predictable.
LogCorte log(const QString &origem)
{
    return {.origemArquivo = origem,
            .pda = u"P1"_s,
            .tipoCaptura = u"PEDIDOS"_s,
            .usuario = u"ANA"_s,
            .corte = {.pedido = 101, .produto = 1002, .item = 2, .quantidade = u"5.00"_s},
            .quando = QDateTime(QDate(2024, 3, 7), QTime(10, 5, 9))};
}

TEST(LogCorte, OneFilePerCutInTheCaptureLogFolder)
{
    // Only the parent folder is prepared; GravaLogCorte has to create LogsCorte inside it.
    QDir(homeFolder()).mkpath(u"afv/LogsCaptura"_s);
    const QString caminho = GravaLogCorte(log(u"afv"_s));
    // Item 2, then day, month, two-digit year, hour, minute and second.
    EXPECT_EQ(QFileInfo(caminho).fileName(), u"Log_Corte_Item_2_07_03_24_10_05_09.txt"_s);
    EXPECT_EQ(QFileInfo(caminho).dir().dirName(), u"LogsCorte"_s);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    // Stops here if the file is short, since indexes up to 11 are read below.
    ASSERT_GE(linhas.size(), 12);
    EXPECT_EQ(linhas[0], QString(108, u'*'));
    EXPECT_TRUE(linhas[1].startsWith(u"VERSÃO VEDAROZUDU         : "_s));
    EXPECT_EQ(linhas[2], u"PDA CAPTURA               : P1"_s);
    EXPECT_EQ(linhas[5], u"DATA/HORA CAPTURA         : 07/03/2024 10:05:09"_s);
    EXPECT_EQ(linhas[7], u"PEDIDO       : 101"_s);
    EXPECT_EQ(linhas[8], u"PRODUTO      : 1002"_s);
    EXPECT_EQ(linhas[9], u"ITEM         : 2"_s);
    EXPECT_EQ(linhas[10], u"QUANTIDADE   : 5.00"_s);
    EXPECT_EQ(linhas[11], QString(108, u'*'));
}

TEST(LogCorte, AFolderThatCannotBeMadeWritesNothing)
{
    // Neither origin has a LogsCaptura folder prepared, so creating LogsCorte fails and the call
    // throws.
    for (const QString &origem : {u"sem_pasta_de_log"_s, QString()}) {
        SCOPED_TRACE(origem.toStdString());
        try {
            GravaLogCorte(log(origem));
            FAIL() << "gravou";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Erro ao criar diretório de LOG para Corte "
                                               "Automático, LOG não será criado. Msg Orig.: "_s))
                << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QDir(homeFolder()).exists(u"sem_pasta_de_log/LogsCaptura/LogsCorte"_s));
}

} // namespace
} // namespace tarvo::salesforce::testing
