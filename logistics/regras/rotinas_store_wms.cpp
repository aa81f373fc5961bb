#include "logistics/regras/rotinas_store_wms.h"

#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString produtoDe(db::Database &db, const QString &coluna)
{
    return db.dialect().integerCode(u"TRIM("_s + coluna + u")"_s);
}

db::RowSet devolve(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

// The batches of the filter: WHERE fragment over L and its values.
QString filtroLotes(const PRC_ERP_SAIDAS_LOTE_STOREWMS_Args &args, QVariantList &params)
{
    const bool gerados = args.PGERADO.trimmed() == u"S"_s;
    QString where = u" L.COD_EMP = ? AND COALESCE(L.GERADO_STORE, 'N') "_s +
                    (gerados ? u"= 'S'"_s : u"<> 'S'"_s) +
                    u" AND NOT EXISTS (SELECT 1 FROM PV_PEDIDO PO WHERE PO.COD_EMP = L.COD_EMP"
                    " AND PO.COD_LOTE = L.COD_LOTE AND PO.COD_DIV <> ?)"_s;
    params << args.PCOD_EMP << args.PCOD_DIV;
    if (gerados) {
        where += u" AND L.DATA >= ? AND L.DATA <= ?"_s;
        params << args.PDT_INI << args.PDT_FIM;
    }
    if (args.PLOTE > 0) {
        where += u" AND L.COD_LOTE = ?"_s;
        params << args.PLOTE;
    }
    return where;
}

} // namespace

db::RowSet PRC_ERP_SAIDAS_LOTE_STOREWMS(db::Database &db,
                                        const PRC_ERP_SAIDAS_LOTE_STOREWMS_Args &args)
{
    QVariantList params;
    const QString where = filtroLotes(args, params);
    return devolve(db,
            u"SELECT L.COD_LOTE, L.DATA, L.ULT_SEQ, V.MODELO, V.PLACA FROM VD_LOTE_CADPED L"
            " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
            " WHERE"_s + where + u" ORDER BY L.COD_LOTE"_s,
            params);
}

namespace {

// The weights of order P over its live items.
QString pesosPedido(db::Database &db)
{
    const QString itens = u" FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
                          " AND PR.COD_PROD = "_s + produtoDe(db, u"I.COD_PROD"_s) +
                          u" WHERE I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                          " AND COALESCE(I.CANCELADO, 'N') <> 'S')"_s;
    return u"(SELECT COALESCE(SUM(COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0)), 0)"_s +
           itens + u" AS PESOBRUTO, (SELECT COALESCE(SUM(COALESCE(PR.PESO_LIQ, 0) *"
                   " COALESCE(I.QTD, 0)), 0)"_s + itens + u" AS PESOLIQUIDO"_s;
}

const QString kClienteA01 =
    u" C.CNPJ AS CGCEMPRESA, C.RAZAO_SOCIAL AS NOMEEMPRESA, C.ENDERECO AS ENDERECOEMPRESA,"
    " C.BAIRRO AS BAIRROEMPRESA, CI.DESCRICAO AS MUNICIPIOEMPRESA, C.UF AS UFEMPRESA,"
    " C.CEP AS CEPEMPRESA, C.IE AS INSCRICAOEMPRESA,"_s;
const QString kJoinCliente =
    u" LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
    " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"_s;

} // namespace

db::RowSet PRC_ERP_SAIDAS_DOC_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LOTE)
{
    return devolve(db,
            u"SELECT '03' AS TIPOREGISTRO, P.COD_CLI AS CODIGOEMPRESA,"_s + kClienteA01 +
                u" 'PED' AS TIPODOCUMENTO, '' AS SERIEDOCUMENTO, P.COD_PED AS NUMERODOCUMENTO,"
                " P.DATA AS DATAEMISSAO, P.VR_PEDIDO AS VALORTOTALDOCUMENTO,"
                " P.VR_PEDIDO AS VALORTOTALPRODUTO, P.DT_ENTREGA AS DATAMOVIMENTO, "_s +
                pesosPedido(db) +
                u", C.PESSOA_FJ AS TIPOPESSOAEMPRESA, 0 AS ESTADODOCUMENTO,"
                " V.PLACA AS PLACAVEICULO, L.COD_LOTE AS AGRUPADOR, P.SEQ_ENTREGA"
                " FROM PV_PEDIDO P INNER JOIN VD_LOTE_CADPED L ON L.COD_EMP = P.COD_EMP"
                " AND L.COD_LOTE = P.COD_LOTE"
                " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"_s +
                kJoinCliente +
                u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND P.COD_DIV = ?"
                " AND COALESCE(P.SITUACAO, '') <> 'C' ORDER BY P.SEQ_ENTREGA, P.COD_PED"_s,
            {PCOD_EMP, PCOD_LOTE, PCOD_DIV});
}

namespace {

QString itensPedido(db::Database &db, const QString &tipo, bool soVivos)
{
    return u"SELECT '"_s + tipo +
           u"' AS TIPOREGISTRO, 'PED' AS TIPODOCUMENTO, '' AS SERIEDOCUMENTO,"
           " I.COD_PED AS NUMERODOCUMENTO, TRIM(I.COD_PROD) AS CODIGOPRODUTO,"
           " I.QTD AS QUANTIDADE, I.UNID AS TIPOUC, COALESCE(PR.PE_QTD, 1) AS FATORTIPOUC,"
           " I.ITEM AS SEQUENCIAITEM, COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0) AS PESOBRUTO,"
           " COALESCE(PR.PESO_LIQ, 0) * COALESCE(I.QTD, 0) AS PESOLIQUIDO,"
           " I.VR_UNIT AS VALORUNITARIO, CASE WHEN COALESCE(I.QTD, 0) * COALESCE(I.VR_UNIT, 0)"
           " > COALESCE(I.VR_TOTAL, 0) THEN COALESCE(I.QTD, 0) * COALESCE(I.VR_UNIT, 0)"
           " - COALESCE(I.VR_TOTAL, 0) ELSE 0 END AS VALORDESCONTO,"
           " PR.DESCRICAO AS DESCRICAOPRODUTO, I.VR_TOTAL"
           " FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
           " AND PR.COD_PROD = "_s + produtoDe(db, u"I.COD_PROD"_s) +
           u" WHERE I.COD_EMP = ? AND I.COD_PED = ?"_s +
           (soVivos ? u" AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s : QString()) +
           u" ORDER BY I.ITEM"_s;
}

} // namespace

db::RowSet PRC_ERP_SAIDAS_ITENS_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    return devolve(db, itensPedido(db, u"04"_s, true), {PCOD_EMP, PCOD_PED});
}

db::RowSet PRC_ERP_SAIDAS_CANC_ITENS_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    return devolve(db, itensPedido(db, u"02"_s, false), {PCOD_EMP, PCOD_PED});
}

namespace {

const QString kEntradasPendentes =
    u" M.COD_EMP = ? AND M.INTEGRA_STORE = 'S' AND M.INTEGRADO_STORE = 'N' AND M.COD_DIV = ?"_s;

// A column of the entry's party: the customer of a customer's entry, else the supplier.
QString parte(const QString &cliente, const QString &fornecedor)
{
    return u"CASE WHEN M.FLAG_CLI_FORN = 'C' THEN C."_s + cliente + u" ELSE F."_s + fornecedor +
           u" END"_s;
}

} // namespace

db::RowSet PRC_ERP_ENTRADA_DOC_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    const QString itens = u" FROM CE_MOVIM_ITEM_NPROC I LEFT JOIN CE_PRODUTOS PR"
                          " ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                          produtoDe(db, u"I.PRODUTO"_s) +
                          u" WHERE I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC)"_s;
    return devolve(db,
            u"SELECT '01' AS TIPOREGISTRO, M.COD_FORN AS CODIGOEMPRESA, "_s +
                parte(u"CNPJ"_s, u"CNPJ"_s) + u" AS CGCEMPRESA, "_s +
                parte(u"RAZAO_SOCIAL"_s, u"RAZAO_SOCIAL"_s) + u" AS NOMEEMPRESA, "_s +
                parte(u"ENDERECO"_s, u"ENDERECO"_s) + u" AS ENDERECOEMPRESA, "_s +
                parte(u"BAIRRO"_s, u"BAIRRO"_s) + u" AS BAIRROEMPRESA,"
                " CI.DESCRICAO AS MUNICIPIOEMPRESA, "_s +
                parte(u"UF"_s, u"UF"_s) + u" AS UFEMPRESA, "_s + parte(u"CEP"_s, u"CEP"_s) +
                u" AS CEPEMPRESA, "_s + parte(u"IE"_s, u"IE"_s) +
                u" AS INSCRICAOEMPRESA, 'NF' AS TIPODOCUMENTO, M.SERIE AS SERIEDOCUMENTO,"
                " M.DOC AS NUMERODOCUMENTO, M.DT_EMISSAO AS DATAEMISSAO,"
                " M.VR_LV_CONTABIL AS VALORTOTALDOCUMENTO, M.VR_PRODUTOS AS VALORTOTALPRODUTO,"
                " M.DATA AS DATAMOVIMENTO,"
                " (SELECT COALESCE(SUM(COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0)), 0)"_s +
                itens +
                u" AS PESOBRUTO, (SELECT COALESCE(SUM(COALESCE(PR.PESO_LIQ, 0) *"
                " COALESCE(I.QTD, 0)), 0)"_s +
                itens + u" AS PESOLIQUIDO, "_s + parte(u"PESSOA_FJ"_s, u"PESSOA"_s) +
                u" AS TIPOPESSOAEMPRESA, 0 AS ESTADODOCUMENTO, M.LANC,"
                " 'CE_MOVIM_NPROC' AS INFORMACAOADICIONAL1"
                " FROM CE_MOVIM_NPROC M"
                " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN"
                " LEFT JOIN TCLIENTES C ON "_s +
                db::customerCompany(db, u"C"_s) +
                u" = M.COD_EMP AND "_s + db::customerCodeProbed(db, u"C"_s, u"M.COD_FORN"_s) +
                u" LEFT JOIN TCIDADES CI ON CI.COD_EMP = M.COD_EMP AND CI.COD_CID = "_s +
                parte(u"CIDADE"_s, u"CIDADE"_s) + u" WHERE"_s + kEntradasPendentes +
                u" ORDER BY M.LANC"_s,
            {PCOD_EMP, PCOD_DIV});
}

db::RowSet PRC_ERP_ENTRADA_ITENS_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_LANC,
                                          const QString &PTAB_RELACAO)
{
    // Only the unprocessed entries' items are sent; another relation lists nothing.
    const bool tabela = PTAB_RELACAO.trimmed() == u"CE_MOVIM_NPROC"_s;
    return devolve(db,
            u"SELECT '02' AS TIPOREGISTRO, 'NF' AS TIPODOCUMENTO, M.SERIE AS SERIEDOCUMENTO,"
            " M.DOC AS NUMERODOCUMENTO, TRIM(I.PRODUTO) AS CODIGOPRODUTO, I.QTD AS QUANTIDADE,"
            " PR.UNID AS TIPOUC, 1 AS FATORTIPOUC, I.ITEM AS SEQUENCIAITEM,"
            " COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0) AS PESOBRUTO,"
            " COALESCE(PR.PESO_LIQ, 0) * COALESCE(I.QTD, 0) AS PESOLIQUIDO,"
            " I.VRUNIT AS VALORUNITARIO, 0 AS VALORDESCONTO, PR.DESCRICAO AS DESCRICAOPRODUTO"
            " FROM CE_MOVIM_ITEM_NPROC I INNER JOIN CE_MOVIM_NPROC M ON M.COD_EMP = I.COD_EMP"
            " AND M.LANC = I.LANC LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
            " AND PR.COD_PROD = "_s +
                produtoDe(db, u"I.PRODUTO"_s) +
                u" WHERE I.COD_EMP = ? AND I.LANC = ? AND 1 = ? ORDER BY I.ITEM"_s,
            {PCOD_EMP, PCOD_LANC, tabela ? 1 : 0});
}

namespace {

const QString kColunasProduto =
    u"SELECT '06' AS TIPOREGISTRO, PR.COD_PROD AS CODIGOPRODUTO,"
    " SUBSTR(PR.DESCRICAO, 1, 40) AS DESCRICAOPRODUTO, PR.TIPO AS TIPOPRODUTO,"
    " '' AS MODELOPRODUTO, '1' AS CODIGOGRUPO, PR.PESO_LIQ AS PESOLIQUIDOPRODUTO,"
    " PR.PESO_BRUTO AS PESOBRUTOPRODUTO, PR.UNID AS UNIDADECONDICIONAMENTO,"
    " PR.NBM AS CODIGONCM, PR.FATORUN, PR.FATORUN AS DESCRICAO_FATORUN, PR.FATOR,"
    " PR.PE_UNID, PR.PE_UNID AS DESCRICAO_PE_UNID, PR.PE_QTD AS FATORTIPOUC,"
    " PR.FAT_OBRGMULTUNDSAUX, PR.DESCRICAO AS DESCRICAOPRODUTODET,"
    " PR.UNID AS DESCRICAO_UNID FROM CE_PRODUTOS PR"
    " WHERE PR.COD_EMP = ? AND PR.DT_DESATIVACAO IS NULL"_s;

// The active products of these codes, by code: read in fixed blocks by key, so the statement
// keeps one text and never walks the product table.
db::RowSet produtosDosCodigos(db::Database &db, const QVariant &company, QList<int> codigos)
{
    constexpr int kBloco = 64;
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    QStringList marcas;
    for (int i = 0; i < kBloco; ++i)
        marcas << u"?"_s;
    const QString sql = kColunasProduto + u" AND PR.COD_PROD IN ("_s + marcas.join(u", "_s) +
                        u") ORDER BY PR.COD_PROD"_s;
    db::RowSet out;
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kBloco) {
        QVariantList params{company};
        for (qsizetype i = 0; i < kBloco; ++i)
            params << (inicio + i < codigos.size() ? codigos[inicio + i] : codigos[inicio]);
        QSqlQuery q = db.exec(sql, params);
        db::RowSet bloco = db::RowSet::fromQuery(q);
        out.columns = bloco.columns;
        out.rows += bloco.rows;
    }
    return out;
}

QList<int> codigosDe(QSqlQuery &q)
{
    QList<int> codigos;
    while (q.next()) {
        bool ok = false;
        const int c = q.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            codigos << c;
    }
    return codigos;
}

} // namespace

db::RowSet PRC_ERP_PRODUTOS_STOREWMS(db::Database &db, const PRC_ERP_PRODUTOS_STOREWMS_Args &args)
{
    const QVariant company = args.PCOD_EMP;
    const int tipo = args.PTIPO;
    if (tipo == 0) {
        QSqlQuery q = db.exec(kColunasProduto + u" ORDER BY PR.COD_PROD"_s, {company});
        return db::RowSet::fromQuery(q);
    }
    // The documents' product codes first, from the few documents by their keys (repeated
    // codes are dropped here: DISTINCT would have the engine walk the items by product).
    QSqlQuery q;
    if (tipo == 1) {
        q = db.exec(u"SELECT I.PRODUTO FROM CE_MOVIM_NPROC M INNER JOIN"
                    " CE_MOVIM_ITEM_NPROC I ON I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC WHERE"_s +
                        kEntradasPendentes,
                    {company, args.PCOD_DIV});
    } else {
        QVariantList params;
        const QString where = filtroLotes({.PCOD_EMP = args.PCOD_EMP,
                                           .PCOD_DIV = args.PCOD_DIV,
                                           .PGERADO = args.PGERADO,
                                           .PDT_INI = args.PDT_INI,
                                           .PDT_FIM = args.PDT_FIM,
                                           .PLOTE = args.PLOTE},
                                          params);
        // CROSS JOIN keeps SQLite's order (batches, their orders, their items): with
        // statistics it would rather walk the company's items by product.
        q = db.exec(u"SELECT I.COD_PROD FROM VD_LOTE_CADPED L CROSS JOIN PV_PEDIDO P"
                    " CROSS JOIN PV_PED_ITEM I WHERE P.COD_EMP = L.COD_EMP"
                    " AND P.COD_LOTE = L.COD_LOTE AND I.COD_EMP = P.COD_EMP"
                    " AND I.COD_PED = P.COD_PED AND"_s +
                        where +
                        u" AND COALESCE(P.SITUACAO, '') <> 'C'"
                        " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
                    params);
    }
    const QList<int> codigos = codigosDe(q);
    db::RowSet rows = codigos.isEmpty() ? db::RowSet() : produtosDosCodigos(db, company, codigos);
    if (rows.columns.isEmpty()) {
        QSqlQuery vazio = db.exec(kColunasProduto + u" AND 1 = 0"_s, {company});
        rows = db::RowSet::fromQuery(vazio);
    }
    return rows;
}

db::RowSet PRC_ERP_SAIDAS_CANC_DOC_STOREWMS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const QDate inicio = PDT_INI;
    const QDate fim = PDT_FIM;
    return devolve(db,
            u"SELECT '01' AS TIPO_REGISTRO, '' AS CODIGODEPOSITANTE, P.DATA AS DATAEMISSAO,"
            " L.COD_LOTE, P.COD_PED AS NUMERODOCUMENTO, P.COD_CLI AS CODIGOEMPRESA,"_s +
                kClienteA01 +
                u" P.VR_PEDIDO AS VALORTOTALDOCUMENTO, 'PED' AS TIPODOCUMENTO,"
                " 0 AS SERIEDOCUMENTO, P.VR_PEDIDO AS VALORTOTALPRODUTO,"
                " P.DT_ENTREGA AS DATAMOVIMENTO, "_s +
                pesosPedido(db) +
                u", C.PESSOA_FJ AS TIPOPESSOAEMPRESA, 0 AS ESTADODOCUMENTO,"
                " 'CA' AS INFORMACAOADICIONAL1"
                " FROM PV_PEDIDO P INNER JOIN VD_LOTE_CADPED L ON L.COD_EMP = P.COD_EMP"
                " AND L.COD_LOTE = COALESCE(P.COD_LOTE, P.COD_LOTE_EXC)"_s +
                kJoinCliente +
                u" WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.SITUACAO = 'C'"
                " AND L.GERADO_STORE = 'S' AND P.DATA_HORA_CANCEL >= ?"
                " AND P.DATA_HORA_CANCEL < ? ORDER BY P.COD_PED"_s,
            {PCOD_EMP, PCOD_DIV, QDateTime(inicio, QTime(0, 0)),
             QDateTime(fim.addDays(1), QTime(0, 0))});
}

} // namespace tarvo::logistics
