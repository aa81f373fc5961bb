#include "invoicing/tests/support/return_fixture.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

using namespace Qt::StringLiterals;

namespace tarvo::invoicing::testing {

const QDate ReturnDatabase::kDia(2026, 3, 2);

ReturnDatabase::ReturnDatabase() : t_(FiscalFixture::schemas())
{
    exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, CRT) VALUES"
         " (1, 1, 'DISTRIBUIDORA SP', 'SP', 3), (1, 2, 'DISTRIBUIDORA SIMPLES', 'SP', 1),"
         " (2, 1, 'OUTRA EMPRESA', 'SP', 3)"_s);
    exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, DEVOL_TRIB_SN) VALUES (1, 0)"_s);
    exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, IE,"
         " ENDERECO, NUMERO, BAIRRO, CEP) VALUES"
         " (1, 10, 'CLIENTE A LTDA', 'CLIENTE A', '11222333000181', '110042490114', 'RUA A',"
         " '10', 'CENTRO', '01001000'),"
         " (1, 11, 'CLIENTE B LTDA', 'CLIENTE B', '22333444000181', '', 'RUA B', '20', 'SE',"
         " '01002000'),"
         " (1, 999999, 'CONSUMIDOR', 'CONSUMIDOR', '00000000000000', '', '', '', '', ''),"
         " (2, 20, 'CLIENTE DA EMPRESA 2', 'CLIENTE E2', '33444555000181', '', '', '', '', '')"_s);
    exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CNPJ, IE) VALUES"
         " (1, 30, 'FORNECEDOR LTDA', 'FORNECEDOR', '44555666000181', '123')"_s);
    exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, PESO_LIQ,"
         " TIPO_INF_FISC, COD_FISCAL) VALUES (1, 100, 'ARROZ', 'UN', 1.5, 1.25, '1', 1),"
         " (1, 200, 'FEIJAO', 'UN', NULL, NULL, '1', 1)"_s);
    exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, COD_FISCAL_DEVOL) VALUES"
         " (1, 1, '5102', 'VENDA', '1202'), (1, 2, '5405', 'VENDA ST', '1411'),"
         " (1, 3, '1102', 'COMPRA', '5202'), (1, 4, '5949', 'OUTRA', NULL),"
         " (1, 5, '5101', 'VENDA PRODUCAO', '1201')"_s);
    exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, TIPO_EMISSAO, ATIVO, COD_DIV,"
         " CFOP) VALUES (1, 1, 'ECF', 0, 'S', 1, '5102'), (1, 2, 'SAT', 1, 'S', 1, '5102'),"
         " (1, 3, 'NFCE', 2, 'S', 1, '5102')"_s);
    exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS) VALUES"
         " (1, 1, 'TRIBUTADO', '000')"_s);
    exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, RED_BC_ICMS,"
         " ALIQ_PIS, ALIQ_COFINS, COD_FISCAL) VALUES (1, 100, '5102', 'SP', 18, 0, 1.65, 7.6, 1),"
         " (1, 200, '5102', 'SP', 18, 50, 0, 0, 1)"_s);
}

void ReturnDatabase::exec(const QString &sql, const QVariantList &params)
{
    db().exec(sql, params);
}

void ReturnDatabase::notaEmitida(int codLanc, int nf, const QString &serie, int cliente,
                                 const QList<ItemTeste> &itens, int filial, const QDate &dia)
{
    double total = 0;
    for (const ItemTeste &i : itens)
        total += i.vrTotal;
    exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, DT_EMISSAO, CFOP,"
         " FLAG, VR_NF, VR_PRODUTOS, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, VR_DESCONTO,"
         " NFE_CHAVEACESSO) VALUES (1, ?, ?, ?, ?, ?, ?, '5102', 'I', ?, ?, ?, ?, 0, ?)"_s,
         {filial, codLanc, nf, serie, cliente, QDateTime(dia, QTime(10, 0)), total, total, total,
          total * 0.18, QString::number(codLanc).rightJustified(44, u'0')});
    int item = 0;
    for (const ItemTeste &i : itens)
        exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, SIT_TRIB, QTD,"
             " VR_TOTAL, VR_UNIT, CFOP_NFS, CST_IPI, CST_PIS, CST_COFINS, VR_IPI) VALUES"
             " (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, '50', '01', '01', 0)"_s,
             {filial, codLanc, ++item, QString::number(i.produto), QString::fromLatin1(i.sitTrib),
              i.qtd, i.vrTotal, i.vrTotal / i.qtd, QString::fromLatin1(i.cfop)});
}

void ReturnDatabase::devolucaoDe(int codLanc, int nfOrigem, int codLancOrigem, double qtd,
                                 bool cancelada, int produto)
{
    exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, DT_EMISSAO, CFOP,"
         " FLAG) VALUES (1, 1, ?, ?, '1', 10, ?, '1202', ?)"_s,
         {codLanc, 9000 + codLanc, QDateTime(kDia.addDays(1), QTime(9, 0)),
          cancelada ? u"C"_s : u"I"_s});
    exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) VALUES"
         " (1, 1, ?, 1, ?, ?)"_s,
         {codLanc, QString::number(produto), qtd});
    exec(u"INSERT INTO NF_LANC_DEVOL_REF (COD_EMP, COD_DIV, COD_LANC, TIPO_REF, COD_DIV_REF,"
         " COD_LANC_REF, NF_REF, NFE_CHAVEACESSO_REF, GER_ASS_DEV) VALUES"
         " (1, 1, ?, '0', 1, ?, ?, '', 'S')"_s,
         {codLanc, codLancOrigem, nfOrigem});
}

void ReturnDatabase::notaEntrada(int lanc, int doc, int fornecedor, const QList<ItemTeste> &itens,
                                 int filial)
{
    double total = 0;
    for (const ItemTeste &i : itens)
        total += i.vrTotal;
    exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, SERIE, DT_EMISSAO, CFOP,"
         " FLAG, TIPO, VR_PRODUTOS, VLR_TOT_PRODUTOS, VR_DESCONTO) VALUES"
         " (1, ?, ?, ?, ?, '1', ?, '1102', 'F', '1', ?, ?, 0)"_s,
         {lanc, filial, fornecedor, doc, QDateTime(kDia, QTime(8, 0)), total, total});
    int item = 0;
    for (const ItemTeste &i : itens)
        exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
             " CST, CFOP_NFE, COD_FIL_EST_FISICO, VR_LV_BASE_CALC_ICMS, VR_BASEICMS_ORIGINAL,"
             " VR_LV_ICMS, VR_ICMS_ORIGINAL) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 250, 0, 45)"_s,
             {lanc, ++item, QString::number(i.produto), i.qtd, i.vrTotal / i.qtd, i.vrTotal,
              QString::fromLatin1(i.sitTrib), QString::fromLatin1(i.cfop)});
}

void ReturnDatabase::cupom(int pedido, int caixa, const QString &numero, int cliente,
                           const QList<ItemTeste> &itens, double leiTransp, int filial)
{
    double total = 0;
    for (const ItemTeste &i : itens)
        total += i.vrTotal;
    const QString numVenPdv = caixa == 1 ? numero + u"-1"_s : numero;
    exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO, VR_PEDIDO,"
         " NUMVENPDV, COD_CAIXA) VALUES (1, ?, ?, ?, ?, 'F', ?, ?, ?)"_s,
         {pedido, filial, cliente, QDateTime(kDia, QTime(0, 0)), total, numVenPdv, caixa});
    if (caixa == 2)
        exec(u"INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_DIV, COD_PED, NUM_CFE, CHV_CFE)"
             " VALUES (1, ?, ?, ?, ?)"_s,
             {filial, pedido, numero, u"CFE"_s + numero});
    if (caixa == 3)
        exec(u"INSERT INTO PV_PEDIDO_NFCE (COD_EMP, COD_PED, NFCE, SERIE, CHAVE_ACESSO, VR_TOT_NF,"
             " VR_TOT_LEI_TRANSP) VALUES (1, ?, ?, 1, ?, ?, ?)"_s,
             {pedido, numero.toInt(), u"NFCE"_s + numero, total, leiTransp});
    int item = 0;
    for (const ItemTeste &i : itens) {
        ++item;
        // The item's gross value; the discount is a tenth of it.
        exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, DESCONTO,"
             " VR_TOTAL, PERC_ICMS, SIT_TRIB, CANCELADO) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 18, ?,"
             " 'N')"_s,
             {pedido, item, i.produto, i.qtd, i.vrTotal / i.qtd, caixa == 1 ? i.vrTotal / 10 : 0.0,
              i.vrTotal, QString::fromLatin1(i.sitTrib)});
        if (caixa != 1)
            exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, COD_PROD, COD_FIL,"
                 " CFOP, CFOP_AUX, SIT_TRIB, ALIQ_ICMS, BC_ICMS, VR_ICMS, VR_IPI) VALUES"
                 " (1, ?, ?, ?, ?, '5102', ?, ?, 18, ?, ?, 0)"_s,
                 {pedido, item, i.produto, filial, QString::fromLatin1(i.cfop),
                  QString::fromLatin1(i.sitTrib), i.vrTotal, i.vrTotal * 0.18});
    }
}

} // namespace tarvo::invoicing::testing
