/*
 * Checks the rules applied while an order is edited: the length of a related document, the reading
 * of an item number, and what a change of movement type does to a release already written. The
 * plain functions are run over tables of inputs and expected results, and a failure prints the
 * input that caused it. The change itself is applied to an order header built in memory, so the
 * tests need no database.
 */
#include "sales/acoes_pedido.h"

#include "framework/db/dataset.h"
#include "framework/testing/qt_printers.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

const QString tooLong = u"Número do documento não pode conter mais de 15 caracteres!"_s;

TEST(ValidaDocumentoRelacionado, FifteenCharactersAtMostBlanksAtTheEndsNotCounted)
{
    // The limit applies to characters after trimming, not to bytes. The accented case is 15
    // characters but 22 bytes in UTF-8, so a count of bytes would wrongly refuse it. A null
    // message means the document is accepted.
    const struct {
        QString answer;
        QString message;
    } cases[] = {
        {u"123456789012345"_s, QString()},       // 15
        {u"1234567890123456"_s, tooLong},        // 16
        {u"   123456789012345   "_s, QString()}, // 15 once trimmed
        {u" 1234567 9012345 "_s, QString()},     // an inner blank counts: 15
        {u"1234567 90123456"_s, tooLong},        // 16 with an inner blank
        {u"NFÇÃO-ÁÉÍÓÚ1234"_s, QString()},       // 15 characters, accented ones counted once
        {QString(), QString()},                  // an empty document clears it
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidaDocumentoRelacionado(c.answer), c.message) << c.answer.toStdString();
}

TEST(NumeroItemDocumento, OnlyAWholeNumber)
{
    // An empty optional stands for a refused answer, which keeps it distinct from the valid item
    // 0. Decimals are refused with comma or point alike, not cut to a whole number, and
    // 99999999999 is refused because it is beyond the 2147483647 a 32-bit int can hold.
    const struct {
        QString answer;
        std::optional<int> item;
    } cases[] = {
        {u"3"_s, 3},    {u" 12 "_s, 12}, {u"0"_s, 0},    {u"1,5"_s, {}}, {u"1.5"_s, {}},
        {u"abc"_s, {}}, {u""_s, {}},     {u"   "_s, {}}, {u"12a"_s, {}}, {u"99999999999"_s, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumeroItemDocumento(c.answer), c.item) << c.answer.toStdString();
}

TEST(AvaliaTrocaTipoMovimento, AsksOnlyWhenAWrittenReleaseWouldBeLost)
{
    // The same type before and after needs nothing, even with a justification present. On a real
    // change, a justification of blanks counts as none, so only written text leads to the
    // question.
    const struct {
        int before, now;
        QString justification;
        TrocaTipoMovimento outcome;
    } cases[] = {
        {1, 1, QString(), TrocaTipoMovimento::Nenhuma},
        {1, 1, u"LIBERADO PELO GERENTE"_s, TrocaTipoMovimento::Nenhuma},
        {1, 5, QString(), TrocaTipoMovimento::Direta},
        {1, 5, u"   "_s, TrocaTipoMovimento::Direta},
        {1, 5, u"LIBERADO PELO GERENTE"_s, TrocaTipoMovimento::Confirmar},
        {0, 5, QString(), TrocaTipoMovimento::Direta},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AvaliaTrocaTipoMovimento(c.before, c.now, c.justification), c.outcome)
            << c.before << "->" << c.now << " " << c.justification.toStdString();
    // The text is compared whole, including the carriage return that breaks the line in the middle
    // of "tipo de movimento".
    EXPECT_EQ(PerguntaTrocaTipoMovimento(),
              u"Pedido possui informações para desbloqueio do tipo\rde movimento escolhido "
              "anteriormente. Confirma Alteração?"_s);
}

// A header holding a release written for the previous type.
class ReleasedHeader : public ::testing::Test {
protected:
    // A client dataset with no database behind it: its columns and its row exist only in memory.
    db::Dataset header{nullptr, db::Dataset::Kind::Client};

    ReleasedHeader()
    {
        // The columns have to be declared before CreateDataSet, which builds the empty dataset
        // from them.
        header.addField(u"PED_BLOQUEADO_TPMOVTO"_s, db::FieldType::String, db::FieldKind::Data, 1);
        header.addField(u"NOME_USER_DESBLOQ_TPMOVTO"_s, db::FieldType::String, db::FieldKind::Data,
                        30);
        header.addField(u"DT_DESBLOQ_TPMOVTO"_s, db::FieldType::DateTime);
        header.addField(u"COD_USER_DESBLOQ_TPMOVTO"_s, db::FieldType::Integer);
        header.addField(u"IP_DESBLOQ_TPMOVTO"_s, db::FieldType::String, db::FieldKind::Data, 50);
        header.addField(u"ESTACAO_DESBLOQ_TPMOVTO"_s, db::FieldType::String, db::FieldKind::Data,
                        60);
        header.addField(u"JUSTIF_DESBLOQ_TPMOVTO"_s, db::FieldType::String, db::FieldKind::Data,
                        100);
        header.addField(u"OBS"_s, db::FieldType::String, db::FieldKind::Data, 20);
        header.CreateDataSet();
        // The row is appended but not posted, so the functions under test work on a header still
        // being edited.
        header.Append();
        // The header starts unblocked with its release columns filled, so a clearing that misses
        // one shows up. OBS is the control: it must come through unchanged.
        header.FieldByName(u"PED_BLOQUEADO_TPMOVTO"_s).SetValue(u"N"_s);
        header.FieldByName(u"NOME_USER_DESBLOQ_TPMOVTO"_s).SetValue(u"ANA SOUZA"_s);
        header.FieldByName(u"DT_DESBLOQ_TPMOVTO"_s)
            .SetValue(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        header.FieldByName(u"COD_USER_DESBLOQ_TPMOVTO"_s).SetValue(1);
        header.FieldByName(u"IP_DESBLOQ_TPMOVTO"_s).SetValue(u"10.0.0.5"_s);
        header.FieldByName(u"ESTACAO_DESBLOQ_TPMOVTO"_s).SetValue(u"CAIXA1"_s);
        header.FieldByName(u"JUSTIF_DESBLOQ_TPMOVTO"_s).SetValue(u"LIBERADO PELO GERENTE"_s);
        header.FieldByName(u"OBS"_s).SetValue(u"ENTREGAR CEDO"_s);
    }
};

TEST_F(ReleasedHeader, AChangeDropsTheReleaseAndBlocksWhenTheNewTypeDemandsIt)
{
    // Only an S, once trimmed, demands the block. A lower-case s, an N and a missing value all
    // give N.
    const struct {
        QString exige;
        QString block;
    } cases[] = {{u"S"_s, u"S"_s},
                 {u" S "_s, u"S"_s},
                 {u"N"_s, u"N"_s},
                 {QString(), u"N"_s},
                 {u"s"_s, u"N"_s}};
    // The header is shared by the passes: the first one clears a filled release, the later ones
    // run on columns already null. The flag still moves both ways, from N to S in the first pass
    // and back to N in the third.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exige.toStdString());
        EXPECT_EQ(BloqueioTipoMovimento(c.exige), c.block);
        EXPECT_EQ(AplicaTrocaTipoMovimento(header, c.exige), c.block);
        EXPECT_EQ(header.FieldByName(u"PED_BLOQUEADO_TPMOVTO"_s).AsString(), c.block);
        // The columns must be null; an empty text or a zero would not do.
        for (const QString &column : ColunasLiberacaoTipoMovimento())
            EXPECT_TRUE(header.FieldByName(column).IsNull()) << column.toStdString();
        // Nothing else of the header changes.
        EXPECT_EQ(header.FieldByName(u"OBS"_s).AsString(), u"ENTREGAR CEDO"_s);
    }
    // Guards the loop above, which would pass without checking anything if the list came back
    // empty.
    EXPECT_EQ(ColunasLiberacaoTipoMovimento().size(), 6);
}

} // namespace
