#include "nfe/cancela_nf.h"

#include "nfe/tests/cancelamento_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The authorised invoice of the reversal fixture, as the cancellation window's search loads
// it, with the unlinking right too.
struct CancelaNF : Estorno {
    CancelaNF()
    {
        f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Nota Fiscal', 1, 8, 'Desvincular NF-Ped.de Venda', 'S',"
                    " 'S', 1)"_s);
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 8, 'N', 'S',"
                    " 'N')"_s);
    }
    NotaCancelaNF pesquisa() { return PesquisaNotaCancelaNF(f.db(), 1, 1, lanc, u"1 "_s); }
    void nfe(const char *sql) { f.db().exec(QString::fromUtf8(sql), {lanc}); }
    // A paper invoice: no key, no NF-e state.
    void papel()
    {
        nfe("UPDATE NF_LANC SET NFE_CHAVEACESSO = NULL, NFE_SITUACAO = NULL, NFE_STATUS = NULL,"
            " NFE_STATUS_RET_CANC = NULL WHERE COD_LANC = ?");
    }
    void denegada()
    {
        nfe("UPDATE NF_LANC SET NFE_SITUACAO = '8', NFE_STATUS = '2', DENEGADA_ESTORNO = 'N'"
            " WHERE COD_LANC = ?");
    }
    // The run's result; the unlinking's message is kept in `mensagem`.
    bool executa(ModoCancelaNF modo)
    {
        const ResultadoCancelaNF r = ExecutaCancelaNF(dm, *dmc, pesquisa(), modo);
        mensagem = r.mensagem;
        return r.concluido;
    }
    QString mensagem;
};

} // namespace

TEST(CancelaNF, TheSearchLoadsTheInvoiceWithItsPartner)
{
    CancelaNF c;
    const NotaCancelaNF n = c.pesquisa();
    ASSERT_TRUE(n.encontrada);
    EXPECT_EQ(n.codLanc, c.lanc);
    EXPECT_EQ(n.serie, u"1"_s);
    EXPECT_EQ(n.situacaoTexto(), u"EMITIDA"_s);
    EXPECT_FALSE(n.fornecedor);
    EXPECT_EQ(n.parceiroCodigo, u"1"_s);
    EXPECT_FALSE(PesquisaNotaCancelaNF(c.f.db(), 1, 1, c.lanc, u"2"_s).encontrada);
    EXPECT_FALSE(PesquisaNotaCancelaNF(c.f.db(), 2, 1, c.lanc, u"1"_s).encontrada);
    EXPECT_EQ(PerguntaCancelaNF(n), u"Deseja realmente cancelar a NF número "_s +
                                        QString::number(c.lanc) + u" ?"_s);
}

TEST(CancelaNF, RefusalsComeBeforeAnythingIsWritten)
{
    const struct {
        const char *caso;
        const char *preparo; // on the invoice's row ("" none)
        bool boleto;
        bool pago;
        ModoCancelaNF modo;
        QString mensagem; // %1 the number; empty: allowed
    } casos[] = {
        {"authorised, no answer", "", false, false, ModoCancelaNF::Cancelamento,
         u"Nfe ainda está registrada no SEFAZ, cancelamento não permitido! Efetuar o "
         "cancelamento no MorvicZudEreziz!"_s},
        {"answer 135, authorised", "UPDATE NF_LANC SET NFE_STATUS_RET_CANC = '135' WHERE"
         " COD_LANC = ?", false, false, ModoCancelaNF::Cancelamento, QString()},
        {"answer 135, not authorised", "UPDATE NF_LANC SET NFE_STATUS_RET_CANC = '135',"
         " NFE_SITUACAO = '3' WHERE COD_LANC = ?", false, false, ModoCancelaNF::Cancelamento,
         u"Cancelamento de NFe somente é permitido em notas autorizadas pelo SEFAZ!"_s},
        {"paper invoice", "UPDATE NF_LANC SET NFE_CHAVEACESSO = NULL WHERE COD_LANC = ?", false,
         false, ModoCancelaNF::Cancelamento, QString()},
        {"cancelled, unlinking", "UPDATE NF_LANC SET FLAG = 'C' WHERE COD_LANC = ?", false, false,
         ModoCancelaNF::Desvinculacao, u"A Nota Fiscal %1 já está cancelada!"_s},
        {"denied and reversed", "UPDATE NF_LANC SET DENEGADA_ESTORNO = 'S' WHERE COD_LANC = ?",
         false, false, ModoCancelaNF::Cancelamento,
         u"A Nota Fiscal %1 denegada já foi estornada!"_s},
        {"denied with a boleto", "UPDATE NF_LANC SET NFE_SITUACAO = '8', NFE_STATUS = '2' WHERE"
         " COD_LANC = ?", true, false, ModoCancelaNF::Cancelamento,
         u"Existe boleto(s) emitido(s) para NF: %1 Série: 1 Filial: 1\rCancele o(s) boleto(s) e "
         "tente novamente!"_s},
        {"a boleto refuses the unlinking too", "", true, false, ModoCancelaNF::Desvinculacao,
         u"Existe boleto(s) emitido(s) para NF: %1 Série: 1 Filial: 1\rCancele o(s) boleto(s) e "
         "tente novamente!"_s},
        {"a settled instalment", "UPDATE NF_LANC SET NFE_CHAVEACESSO = NULL WHERE COD_LANC = ?",
         false, true, ModoCancelaNF::Cancelamento,
         u"NÃO É POSSÍVEL CANCELAR ESTA N.F. (PARCELA PAGA)"_s},
        {"unlinking ignores the NF-e state", "", false, false, ModoCancelaNF::Desvinculacao,
         QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        CancelaNF e;
        if (*c.preparo)
            e.nfe(c.preparo);
        if (c.boleto)
            e.boleto(77, "0", "01", 2);
        if (c.pago)
            e.f.db().exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE PARCELA = 1"_s,
                          {QDateTime(QDate(2024, 5, 20), QTime(0, 0))});
        const QString esperado =
            c.mensagem.contains(u"%1"_s) ? c.mensagem.arg(e.lanc) : c.mensagem;
        EXPECT_EQ(ValidaCancelaNF(e.f.db(), e.pesquisa(), c.modo), esperado);
    }
    CancelaNF e;
    NotaCancelaNF vazia;
    EXPECT_EQ(ValidaCancelaNF(e.f.db(), vazia, ModoCancelaNF::Cancelamento),
              u"Informe o número da NF"_s);
}

// A paper invoice is cancelled without the authority: stock back, title and instalments gone,
// the order's number cleared and its forecast made again.
TEST(CancelaNF, APaperInvoiceIsCancelledThroughTheReversal)
{
    CancelaNF c;
    c.papel();
    ASSERT_EQ(ValidaCancelaNF(c.f.db(), c.pesquisa(), ModoCancelaNF::Cancelamento), QString());
    EXPECT_TRUE(c.executa(ModoCancelaNF::Cancelamento));
    EXPECT_EQ(c.textos(), QStringList{u"NF "_s + QString::number(c.lanc) +
                                      u" cancelada com sucesso!"_s});
    EXPECT_EQ(c.nfLanc("FLAG"), u"C"_s);
    EXPECT_DOUBLE_EQ(c.estoque(), 10);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = ? AND TIPO = 'NF'"_s), 0);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = ? AND TIPO = 'NF'"_s), 0);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE NF = ?"_s), 0);
    EXPECT_TRUE(c.autoridade.requisicoes().isEmpty());
}

TEST(CancelaNF, ADeniedNFeWithoutBoletosIsReversed)
{
    CancelaNF c;
    c.denegada();
    ASSERT_EQ(ValidaCancelaNF(c.f.db(), c.pesquisa(), ModoCancelaNF::Cancelamento), QString());
    EXPECT_TRUE(c.executa(ModoCancelaNF::Cancelamento));
    EXPECT_EQ(c.textos(), QStringList{u"NF "_s + QString::number(c.lanc) +
                                      u" denegada foi estornada com sucesso!"_s});
    EXPECT_EQ(c.nfLanc("DENEGADA_ESTORNO"), u"S"_s);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s), 0);
    EXPECT_TRUE(c.autoridade.requisicoes().isEmpty());
}

// Unlinking keeps the invoice issued: the order loses its number and link, the invoice's
// receivable title goes with its instalments.
TEST(CancelaNF, UnlinkingFreesTheOrdersAndKeepsTheInvoice)
{
    CancelaNF c;
    ASSERT_EQ(ValidaCancelaNF(c.f.db(), c.pesquisa(), ModoCancelaNF::Desvinculacao), QString());
    EXPECT_TRUE(c.executa(ModoCancelaNF::Desvinculacao));
    // The window shows it once the transaction is over.
    EXPECT_EQ(c.mensagem, u"NF "_s + QString::number(c.lanc) +
                              u" desvinculada do pedido de venda com sucesso!"_s);
    EXPECT_TRUE(c.textos().isEmpty());
    EXPECT_NE(c.nfLanc("FLAG"), u"C"_s);
    EXPECT_DOUBLE_EQ(c.estoque(), 7);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s), 0);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE NF = ?"_s), 0);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = ? AND TIPO = 'NF'"_s), 0);
    EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = ? AND TIPO = 'NF'"_s), 0);
    EXPECT_EQ(c.f.db().scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = 50"_s).toInt(), 0);
}

TEST(CancelaNF, TheRightsAreCheckedAgain)
{
    for (const ModoCancelaNF modo : {ModoCancelaNF::Cancelamento, ModoCancelaNF::Desvinculacao}) {
        CancelaNF c;
        c.papel();
        c.f.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
        EXPECT_THROW(c.executa(modo), Error);
        EXPECT_NE(c.nfLanc("FLAG"), u"C"_s);
        EXPECT_EQ(c.conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s), 1);
    }
}
