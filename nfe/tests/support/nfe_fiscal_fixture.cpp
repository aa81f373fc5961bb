#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset_field.h"
#include "framework/db/transaction.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>

namespace tarvo::nfe::testing {

namespace {

using namespace Qt::StringLiterals;

double r2(double value)
{
    return db::roundToScale(value, 2);
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant amountOrNull(double value)
{
    return value == 0 ? QVariant() : QVariant(value);
}

struct City {
    int code;
    const char *name;
    const char *uf;
    int ibge;    // 0: none
    int country; // 0: none
};

const City kCities[] = {
    {1, "SAO PAULO", "SP", 3550308, 1058},
    {2, "RIO DE JANEIRO", "RJ", 3304557, 1058},
    {3, "BELO HORIZONTE", "MG", 3106200, 1058},
    {9, "BUENOS AIRES", "EX", 0, 639},
};

const City &cityOf(const QString &uf)
{
    for (const City &c : kCities)
        if (uf == QLatin1String(c.uf))
            return c;
    throw Error(u"Fixture sem cidade para a UF "_s + uf);
}

} // namespace

NfeFiscalFixture::NfeFiscalFixture(const QString &xmlFolder)
    : NfeFiscalFixture(xmlFolder, {app::registerAppSchema, commercial::registerCommercialSchema,
                                   invoicing::registerInvoicingSchema, registerNfeSchema,
                                   stock::registerStockSchema, sales::registerSalesSchema,
                                   catalogue::registerCatalogueSchema,
                                   integrations::registerIntegrationsSchema,
                                   receivables::registerReceivablesSchema,
                                   purchasing::registerPurchasingSchema})
{
}

NfeFiscalFixture::NfeFiscalFixture(const QString &xmlFolder,
                                   std::initializer_list<void (*)()> schemas)
    : t_(std::make_unique<tarvo::testing::TestDatabase>(schemas)), db_(&t_->db())
{
    seed(xmlFolder);
}

NfeFiscalFixture::NfeFiscalFixture(const QString &xmlFolder, db::Database &db) : db_(&db)
{
    seed(xmlFolder);
}

void NfeFiscalFixture::seed(const QString &xmlFolder)
{
    db::Database &d = db();
    const QString root = QDir(xmlFolder).absolutePath();
    for (const char *sub : {"lotes", "status", "distribuicao", "cancelamento"})
        QDir(root).mkpath(QString::fromLatin1(sub));

    db::Transaction tx(d);
    d.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (1, ?, 'SP')"_s,
           {u"Distribuidora Teste Ltda"_s});
    d.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA, UF, CNPJ, IE,"
           " CRT, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, CEP, TELEFONES, COD_CID_IBGE)"
           " VALUES (1, 1, ?, ?, 'SP', '12345678000195', '111222333444', 3, ?, '100', NULL,"
           " 'Centro', ?, '01001000', '1133334444', 3550308)"_s,
           {u"Distribuidora Teste Ltda"_s, u"Distribuidora Teste"_s, u"Rua das Flores"_s,
            u"São Paulo"_s});
    d.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE) VALUES ('SP', ?, 35),"
           " ('RJ', 'RIO DE JANEIRO', 33), ('MG', 'MINAS GERAIS', 31), ('EX', 'EXTERIOR', NULL)"_s,
           {u"SÃO PAULO"_s});
    for (const City &c : kCities)
        d.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE, COD_PAIS)"
               " VALUES (1, ?, ?, ?, ?, ?)"_s,
               {c.code, QString::fromLatin1(c.name), QString::fromLatin1(c.uf),
                c.ibge ? QVariant(c.ibge) : QVariant(),
                c.country ? QVariant(c.country) : QVariant()});

    d.exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, ID_ULT_LOTE, QTD_NF_LOTE,"
           " PATHXML_NFE, PATHXML_LOTE_NFE, PATHXML_STATUS_SERVICO, PATHXML_DISTRIBUICAONFE,"
           " PATHXML_CANCELAMENTO) VALUES (1, 'SP', 0, 50, ?, ?, ?, ?, ?)"_s,
           {root + u"/"_s, root + u"/lotes/"_s, root + u"/status/"_s, root + u"/distribuicao/"_s,
            root + u"/cancelamento/"_s});
    d.exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO, AMBIENTE_MDFE,"
           " TIPO_OPERACAO_MDFE) VALUES (1, '1', '1', '2', '1')"_s);
    d.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, MICRO_EMP, NF, SERIE, ESPECIE)"
           " VALUES (1, 1, 'N', 0, '1', 'NFE')"_s);

    d.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
           " HAB_IMPORTACAO, HAB_EXPORTACAO) VALUES"
           " (1, 5102, '5102', 'VENDA DE MERCADORIA', 'S', 'N', 'N', 'N'),"
           " (1, 6102, '6102', 'VENDA DE MERCADORIA FORA DO ESTADO', 'S', 'S', 'N', 'N'),"
           " (1, 7102, '7102', 'VENDA DE MERCADORIA AO EXTERIOR', 'S', 'S', 'N', 'S')"_s);
    d.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
           " IPI, RED_BAS_CALC_FE, IND_FINAL, IND_PRES, RESSARCIMENTO_ST)"
           " VALUES (1, 1, '5102', 'VENDA', 'S', 'N', 'N', 0, 1, 'N')"_s);
    d.exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL, CNPJ, PLACA, UF_PLACA,"
           " PESSOA_FJ, IE, ENDERECO, CIDADE, UF, RNTC) VALUES (1, 1, ?, '98765432000198',"
           " 'ABC1D23', 'SP', 'J', '222333444555', ?, ?, 'SP', '12345678')"_s,
           {u"Transportadora Rápida Ltda"_s, u"Av. do Estado, 500"_s, u"São Paulo"_s});
    d.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO, NFE_INDICADOR_PAG,"
           " FPG_NFE, DESCRICAO_MEIODEPAGAMENTO) VALUES (1, 1, '30 DIAS', 30, '1', '15', ?)"_s,
           {u"Boleto Bancário"_s});
    d.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO)"
           " VALUES (1, 1, 'VENDEDOR UM', 'S')"_s);
    d.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, APL_TXT_FIS_TODOS_CLI)"
           " VALUES (1, 1, ?, 'S')"_s,
           {u"Base de cálculo do ICMS reduzida conforme RICMS/SP"_s});
    d.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, PROCODBAR, DESCRICAO, UNID,"
           " NBM, ORIG_MERC) VALUES"
           " (1, 1, '7891000100103', '7891000100103', 'BISCOITO RECHEADO 140G', 'UN',"
           " '21069090', '0'),"
           " (1, 2, '7891000100110', '7891000100110', 'BISCOITO SALGADO 200G', 'UN',"
           " '19053100', '0')"_s);
    tx.commit();
    addCustomer(u"Mercado Bom Preço Ltda"_s);
}

int NfeFiscalFixture::addCustomer(const QString &razaoSocial, const QString &uf,
                                  const QString &cnpj)
{
    db::Database &d = db();
    const int code = d.scalar(u"SELECT COALESCE(MAX(COD_CLI), 0) + 1 FROM TCLIENTES"_s).toInt();
    const City &city = cityOf(uf);
    const bool foreign = uf == QLatin1String("EX");
    d.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, IE,"
           " ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, TELEFONES, EMAIL, ID_ESTRANGEIRO, EPP_ME)"
           " VALUES (1, ?, 'J', ?, ?, ?, 'Rua do Comércio', '45', 'Centro', ?, ?, ?,"
           " '1144445555', 'compras@cliente.com.br', ?, 'N')"_s,
           {code, razaoSocial, foreign ? QVariant() : QVariant(cnpj),
            foreign ? QVariant() : QVariant(u"110042490114"_s),
            foreign ? QVariant() : QVariant(u"02002000"_s), city.code, uf,
            foreign ? QVariant(u"AR123456"_s) : QVariant()});
    return code;
}

int NfeFiscalFixture::productFor(const FixtureItem &item, int company)
{
    db::Database &d = db();
    bool isCode = false;
    const int asCode = item.produto.trimmed().toInt(&isCode);
    const QVariant found =
        isCode && item.produto.trimmed().size() <= 9
            ? d.scalar(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                       {company, asCode})
            : d.scalar(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND CODBARRAS = ?"_s,
                       {company, item.produto.trimmed()});
    if (!found.isNull())
        return found.toInt();
    // A product code names its own product; a bar code gets the next code.
    const int code = isCode && item.produto.trimmed().size() <= 9
                         ? asCode
                         : d.scalar(u"SELECT COALESCE(MAX(COD_PROD), 0) + 1 FROM CE_PRODUTOS"
                                    " WHERE COD_EMP = ?"_s,
                                    {company})
                               .toInt();
    d.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, PROCODBAR, DESCRICAO, UNID,"
           " NBM, ORIG_MERC) VALUES (?, ?, ?, ?, ?, 'UN', ?, '0')"_s,
           {company, code, item.produto, item.produto, u"PRODUTO "_s + item.produto,
            textOrNull(item.ncm)});
    return code;
}

int NfeFiscalFixture::addInvoice(const FixtureInvoice &inv)
{
    db::Database &d = db();
    db::Transaction tx(d);
    const int lanc =
        inv.codLanc > 0 ? inv.codLanc
                        : d.scalar(u"SELECT COALESCE(MAX(COD_LANC), 0) + 1 FROM NF_LANC"_s).toInt();
    const int nf = inv.nf != 0 ? inv.nf : lanc;

    double produtos = 0, total = 0, desconto = 0, base = 0, icms = 0;
    int item = 0;
    for (const FixtureItem &it : inv.items) {
        ++item;
        if (!it.produto.trimmed().isEmpty())
            productFor(it, inv.codEmp);
        const double gross = r2(it.qtd * it.vrUnit);
        const double itemTotal = r2(gross - it.desconto);
        const double itemBase = it.icms > 0 ? itemTotal : 0;
        const double itemIcms = r2(itemBase * it.icms / 100);
        produtos += gross;
        total += itemTotal;
        desconto += it.desconto;
        base += itemBase;
        icms += itemIcms;
        d.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, SIT_TRIB,"
               " QTD, VR_UNIT, VR_TOTAL, ICMS, COD_FISCAL, CFOP_NFS, VR_LV_CONTABIL,"
               " VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, CST_PIS, CST_COFINS, ALIQ_PIS, ALIQ_COFINS,"
               " VR_PIS, VR_COFINS, CST_IPI, VR_DESCONTO, VL_FCP, VL_FCP_ST, VR_ICMS_DESONERADO,"
               " IPI_DEVOL, MOD_BC_ICMS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
               " '01', '01', 1.65, 7.6, ?, ?, '99', ?, ?, ?, ?, ?, '3')"_s,
               {inv.codEmp,
                inv.codDiv,
                lanc,
                item,
                it.produto,
                it.sitTrib,
                it.qtd,
                it.vrUnit,
                itemTotal,
                it.icms,
                it.codFiscal ? QVariant(it.codFiscal) : QVariant(),
                textOrNull(it.cfop),
                itemTotal,
                itemBase,
                itemIcms,
                r2(itemTotal * 1.65 / 100),
                r2(itemTotal * 7.6 / 100),
                it.desconto,
                amountOrNull(it.vlFcp),
                amountOrNull(it.vlFcpSt),
                amountOrNull(it.vrIcmsDesonerado),
                amountOrNull(it.ipiDevol)});
        if (it.ufDest)
            d.exec(u"INSERT INTO NF_LANC_ITEM_ICMS_UF_DEST (COD_EMP, COD_DIV, COD_LANC, ITEM,"
                   " VL_BC, ALIQ_FCP, ALIQ_ICMS_UF_DEST, ALIQ_ICMS_INTER, ALIQ_ICMS_INTER_PART,"
                   " VL_FCP, VL_ICMS_UF_DEST, VL_ICMS_UF_REMET)"
                   " VALUES (?, ?, ?, ?, ?, 2, 18, 12, 100, ?, ?, ?)"_s,
                   {inv.codEmp, inv.codDiv, lanc, item, itemTotal, it.ufDestFcp, it.ufDestIcms,
                    it.ufDestRemet});
    }

    d.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, DATA, NF, COD_CLI, DT_EMISSAO,"
           " DT_HR_EMISSAO, DT_SAIDA, NFE_HR_SAIDA, CFOP, CPG, BASE_ICMS, VR_ICMS, VR_PRODUTOS,"
           " VR_FRETE, VR_SEGURO, DESP_ACESSOR, VR_IPI, VR_NF, QTD, ESPECIE, PESO_BRUTO, PESO_LIQ,"
           " OBS, RECEBER, FLAG, FRETE_CONTA, COD_TRANSP, COD_TRAT_FISC, SERIE, ESPECIE_NF,"
           " VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, NFE_SITUACAO, NFE_MOTIVO_RET,"
           " NFE_FINALIDADE_EMISSAO, VR_DESCONTO, IND_FINAL, IND_PRES, NFE_CHAVEACESSO_NFDEVOL,"
           " ALIQ_ICMS_ME, VR_PIS, VR_COFINS)"
           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '10:30', ?, 1, ?, ?, ?, 0, 0, 0, 0, ?, '1,00',"
           " 'CX', ?, ?, ?, ?, ?, ?, ?, 1, ?, 'NFE', ?, ?, ?, ?, ?, ?, ?, 0, 1, ?, ?, ?, ?)"_s,
           {inv.codEmp,
            inv.codDiv,
            lanc,
            inv.emissao,
            nf,
            inv.codCli,
            inv.emissao,
            QDateTime(inv.emissao, QTime(10, 0)),
            inv.emissao,
            textOrNull(inv.cfop),
            r2(base),
            r2(icms),
            r2(produtos),
            r2(total),
            textOrNull(inv.pesoBruto),
            textOrNull(inv.pesoLiq),
            textOrNull(inv.obs),
            inv.parcelas.isEmpty() ? u"N"_s : u"S"_s,
            inv.flag,
            inv.codTransp ? u"0"_s : u"9"_s,
            inv.codTransp ? QVariant(inv.codTransp) : QVariant(),
            inv.serie,
            r2(total),
            r2(base),
            r2(icms),
            inv.situacao,
            textOrNull(inv.motivoRet),
            textOrNull(inv.finalidade),
            desconto,
            textOrNull(inv.chaveNFDevol),
            amountOrNull(inv.aliqIcmsMe),
            r2(total * 1.65 / 100),
            r2(total * 7.6 / 100)});

    for (const FixtureInstalment &p : inv.parcelas)
        d.exec(u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR, DT_VENCTO,"
               " VR_DESC_ORIG_PEDIDO, DESCONTO_INST_CAIXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {inv.codEmp, inv.codDiv, lanc, p.parcela, p.valor, p.vencto,
                amountOrNull(p.desconto), p.descontoInstCaixa});

    if (!inv.obsPedido.isEmpty() || inv.codVend > 0) {
        const int order =
            d.scalar(u"SELECT COALESCE(MAX(COD_PED), 0) + 1 FROM PV_PEDIDO WHERE COD_EMP = ?"_s,
                     {inv.codEmp})
                .toInt();
        d.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
               " DATA, FLAG, SITUACAO, OBS, VR_PEDIDO, NF, SERIE)"
               " VALUES (?, ?, ?, ?, ?, 1, ?, 'F', 'F', ?, ?, ?, ?)"_s,
               {inv.codEmp, order, inv.codDiv, inv.codCli, inv.codVend > 0 ? inv.codVend : 1,
                inv.emissao, textOrNull(inv.obsPedido), r2(total), nf, inv.serie});
        d.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (?, ?, ?, ?)"_s,
               {inv.codEmp, inv.codDiv, lanc, order});
    }
    tx.commit();
    return lanc;
}

} // namespace tarvo::nfe::testing
