#include "nfe/mdfe_routines.h"

#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "logistics/carga_por_mdfe.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

// The loads of a branch whose manifest may be written again: pending, generated and not yet sent,
// or rejected. One sent (4, 5) or answered (6 and on) keeps its key and file.
const char kGeraveis[] = " R.COD_EMP = ? AND R.MDFE_DIV = ? AND R.MDFE_SITUACAO IN (2, 3, 10)";

// clang-format off
const char kConsRomParaXml[] =
    "SELECT R.COD_EMP, R.MDFE_DIV, R.ROMID, R.MDFE_NUM, R.MDFE_SERIE, R.MDFE_CHAVEACESSO,"
    " R.MDFE_CODNUMERICO, R.MDFE_DV, R.MDFE_TIPOAMBIENTE, R.MDFE_TIPOEMISSAO,"
    " R.DATAHORA_ENV_MDFE, R.MDFE_SITUACAO,"
    " E.COD_IBGE AS COD_EST_IBGE_IDE, D.UF AS UF_INI, D.COD_CID_IBGE AS COD_MUN_CARREGAMENTO,"
    " D.CIDADE AS MUN_CARREGAMENTO, D.CNPJ AS CNPJ_EMIT, D.IE AS IE_EMIT,"
    " D.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMIT, D.NOME_FANTASIA AS NOME_EMIT,"
    " D.ENDERECO AS ENDERECO_EMIT, D.NUMERO AS NUMERO_EMIT, D.COMPLEMENTO AS COMPL_EMIT,"
    " D.BAIRRO AS BAIRRO_EMIT, D.COD_CID_IBGE AS COD_IBGE_EMIT, D.CIDADE AS CIDADE_EMIT,"
    " D.CEP AS CEP_EMIT, D.UF AS UF_EMIT, D.TELEFONES AS TELEFONE_EMIT,"
    " P.EMAIL_ALTERNATIVO AS EMAIL_EMIT,"
    " P.MDFE_TIPO_EMITENTE AS TIPO_EMITENTE, P.MDFE_TIPO_TRANSP AS TIPO_TRANSP,"
    " P.MDFE_RNTRC AS RNTRC, R.CIOT, R.CNPJCPF_CIOT, R.UTILIZA_VALEPEDAGIO,"
    " R.CNPJ_FORN_VALEPEDAGIO, R.CNPJ_PAGADOR_VALEPEDAGIO, R.NUM_COMPRA_VALEPEDAGIO,"
    " R.VR_VALE_PED, R.VEICULO_CATEGORIA_COMBINACAO,"
    " R.COD_VEI, V.PLACA, V.RENAVAM, V.TARA, V.CAPAC_KG, V.CAPAC_M3, V.TIPO_RODADO,"
    " V.TIPO_CARROCERIA, V.UF_LICENCIAMENTO, V.VEICULO_TERCEIROS,"
    " M.NOME AS NOME_CONDUTOR, M.CPF AS CPF_CONDUTOR, P.MDFE_UNID_MEDIDA AS UNID_MEDIDA,"
    " P.MDFE_RESP_SEG AS RESP_SEG, P.MDFE_DOC_RESP_SEG AS DOC_RESP_SEG,"
    " P.MDFE_NOME_SEG AS NOME_SEG, P.MDFE_CNPJ_SEG AS CNPJ_SEG,"
    " P.MDFE_APOLICE_SEG AS APOLICE_SEG, P.MDFE_AVERBACAO_SEG AS AVERBACAO_SEG,"
    " R.PRODPRED_TIPOCARGA, R.PRODPRED_DESCPROD, R.PRODPRED_NCM, R.PRODPRED_CODEAN,"
    " R.INF_ADICIONAIS, R.INF_COMPLEMENTARES,"
    " P.CNPJ_RESP_TEC, P.CONTATO_RESP_TEC, P.EMAIL_RESP_TEC, P.FONE_RESP_TEC"
    " FROM LG_ROMANEIO R"
    " JOIN TDIVISAO D ON D.COD_EMP = R.COD_EMP AND D.COD_DIV = R.MDFE_DIV"
    " LEFT JOIN T_ESTADOS E ON E.SIGLA = D.UF"
    " LEFT JOIN NFE_PARAMETROS P ON P.NFE_COD_DIV = R.MDFE_DIV"
    " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
    " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = R.COD_EMP AND M.COD_MOT = R.COD_MOT"
    " WHERE";

// The invoices of a load, with the city they are unloaded in: the customer's, or on payment
// term 99 that of the supplier whose code COD_CLI holds; the WHERE that follows starts with the
// joins. CROSS JOIN keeps the loads first, then their documents by the load's key,
// on SQLite, which on a database never analysed would rather walk the company's invoices or
// load items. %1 is the customer's company as customerCompany writes it: the customer by its
// code's index.
const char kDocumentosCarga[] =
    " FROM LG_ROMANEIO R"
    " CROSS JOIN LG_ROMANEIO_ITENS I"
    " CROSS JOIN NF_LANC L"
    " LEFT JOIN TCLIENTES C ON COALESCE(L.CPG, 0) <> 99 AND %1 = L.COD_EMP"
    " AND C.COD_CLI = L.COD_CLI"
    " LEFT JOIN TFORNECEDOR FO ON L.CPG = 99 AND FO.COD_EMP = L.COD_EMP"
    " AND FO.COD_FORN = L.COD_CLI"
    " LEFT JOIN TCIDADES CC ON CC.COD_EMP = L.COD_EMP"
    " AND CC.COD_CID = COALESCE(FO.CIDADE, C.CIDADE)"
    " WHERE I.COD_EMP = R.COD_EMP AND I.ROMID = R.ROMID AND I.TIPO_DOCTO = 'NF'"
    " AND L.COD_EMP = I.COD_EMP AND L.COD_DIV = I.COD_FIL AND L.NF = I.COD_PED"
    " AND L.SERIE = I.SERIE AND";
// clang-format on

QString documentosCarga(const db::Database &db)
{
    return QString::fromLatin1(kDocumentosCarga).arg(db::customerCompany(db, QStringLiteral("C")));
}

// The totals of every load the filter (a fixed fragment over R) takes, at once: one read of the
// documents, summed here (the gross weight of an invoice is a display text).
QHash<int, TotaisCargaMDFe> totaisCargas(db::Database &db, const char *filtro,
                                         const QVariantList &params)
{
    QHash<int, TotaisCargaMDFe> totais;
    QSqlQuery d = db.exec(QStringLiteral("SELECT R.ROMID, L.VR_NF, L.PESO_BRUTO") +
                              documentosCarga(db) + QLatin1String(filtro),
                          params);
    while (d.next()) {
        TotaisCargaMDFe &t = totais[d.value(0).toInt()];
        ++t.qtdNFe;
        t.valor += d.value(1).toDouble();
        t.pesoBruto += TextoParaValor(d.value(2).toString());
    }
    for (TotaisCargaMDFe &t : totais) {
        t.valor = ArredondaValor(t.valor, 2);
        t.pesoBruto = ArredondaValor(t.pesoBruto, 4);
    }
    return totais;
}

// One load's documents in unloading order: grouped by the city's code, then as loaded.
QSqlQuery documentos(db::Database &db, int empresa, int filial, int mdfe, const QString &columns,
                     const QString &order)
{
    return db.exec(QStringLiteral("SELECT ") + columns + documentosCarga(db) + QLatin1Char(' ') +
                       logistics::CondicaoCargaPorMDFe(QStringLiteral("R")) +
                       order,
                   {empresa, filial, mdfe});
}

// The states of the load's unloading cities, in loading order, each once.
QStringList ufsDescarga(db::Database &db, int empresa, int filial, int mdfe)
{
    QSqlQuery q = documentos(db, empresa, filial, mdfe, QStringLiteral("CC.UF"),
                             QStringLiteral(" ORDER BY I.SEQ, L.NF"));
    QStringList out;
    while (q.next()) {
        const QString uf = q.value(0).toString().trimmed().toUpper();
        if (!uf.isEmpty() && !out.contains(uf))
            out << uf;
    }
    return out;
}

} // namespace

db::RowSet PRC_NFE_CONSROMPARAXMLMDFE(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    const QVariantList key{PCOD_EMP, PCOD_DIV};
    QSqlQuery q = db.exec(QLatin1String(kConsRomParaXml) + QLatin1String(kGeraveis) +
                              QStringLiteral(" ORDER BY R.MDFE_NUM"),
                          key);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const QHash<int, TotaisCargaMDFe> totais = totaisCargas(db, kGeraveis, key);
    const qsizetype romid = rows.columnIndex(QStringLiteral("ROMID"));
    rows.columns << QStringLiteral("QTD_NFE") << QStringLiteral("VALOR_TOT_CARGA")
                 << QStringLiteral("PESO_BRUTO");
    for (QVariantList &row : rows.rows) {
        const TotaisCargaMDFe t = totais.value(row.value(romid).toInt());
        row << t.qtdNFe << t.valor << t.pesoBruto;
    }
    return rows;
}

db::RowSet PRC_NFE_CONS_DOCS_MDFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PMDFE_NUM,
                                  int PROMID)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COALESCE(CC.COD_IBGE, 0) AS COD_MUN_DESCARGA,"
                       " CC.DESCRICAO AS MUN_DESCARGA, L.NFE_CHAVEACESSO, L.NFE_CODBARRA_CONT") +
            documentosCarga(db) +
            QStringLiteral(" R.COD_EMP = ? AND R.MDFE_DIV = ? AND R.MDFE_NUM = ?"
                           " AND R.ROMID = ?"
                           " ORDER BY COALESCE(CC.COD_IBGE, 0), I.SEQ, L.NF"),
        {PCOD_EMP, PCOD_DIV, PMDFE_NUM, PROMID});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_NFE_CONS_UF_FIM(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PMDFE_NUM)
{
    // The state of the last city unloaded; the issuer's own when the load has none.
    QString uf;
    QSqlQuery q = documentos(db, PCOD_EMP, PCOD_DIV, PMDFE_NUM, QStringLiteral("CC.UF"),
                             QStringLiteral(" ORDER BY I.SEQ DESC, L.NF DESC LIMIT 1"));
    if (q.next())
        uf = q.value(0).toString().trimmed().toUpper();
    if (uf.isEmpty())
        uf = db.scalar(QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                       {PCOD_EMP, PCOD_DIV})
                 .toString()
                 .trimmed();
    return {{QStringLiteral("UF_FIM")}, {{uf}}};
}

db::RowSet PRC_NFE_CONS_UF_PERCURSO(db::Database &db, const PRC_NFE_CONS_UF_PERCURSO_Args &args)
{
    // The states unloaded in on the way, other than the start and the end state.
    const QString ini = args.PUF_INI.trimmed().toUpper();
    const QString fim = args.PUF_FIM.trimmed().toUpper();
    db::RowSet rows{{QStringLiteral("UF_PERCURSO")}, {}};
    for (const QString &uf : ufsDescarga(db, args.PCOD_EMP, args.PCOD_DIV, args.PMDFE_NUM))
        if (uf != ini && uf != fim)
            rows.rows.append({uf});
    return rows;
}

db::RowSet PRC_NFE_CONS_PROPRIETARIO_VEICULO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             int PMDFE_NUM)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT V.DOC_PROPRIETARIO, V.RNTRC_PROPRIETARIO, V.NOME_PROPRIETARIO,"
                       " V.IE_PROPRIETARIO, V.UF_PROPRIETARIO, V.TIPO_PROPRIETARIO"
                       " FROM LG_ROMANEIO R"
                       " JOIN LG_VEICULO V ON V.COD_EMP = ") +
            // The load's company as an expression in the join too, so that it leads no read of
            // the loads from the vehicle's company.
            logistics::EmpresaCargaPorMDFe(QStringLiteral("R")) +
            QStringLiteral(" AND V.COD_VEI = R.COD_VEI WHERE ") +
            logistics::CondicaoCargaPorMDFe(QStringLiteral("R")) +
            QStringLiteral(" AND V.VEICULO_TERCEIROS = 'S'"
                           " AND COALESCE(TRIM(V.DOC_PROPRIETARIO), '') <> ''"),
        {PCOD_EMP, PCOD_DIV, PMDFE_NUM});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_NFE_CONSROMPARAMDFE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                   const QString &PSITUACAO)
{
    const QList<int> situacoes = SituacoesMDFe(PSITUACAO);
    QVariantList params{PCOD_EMP, PCOD_DIV};
    QStringList marks;
    for (int s : situacoes) {
        params << s;
        marks << QStringLiteral("?");
    }
    if (marks.isEmpty())
        marks << QStringLiteral("NULL");
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT R.MDFE_NUM, R.MDFE_SERIE AS SERIE, V.MODELO, V.PLACA,"
            " T.ITNDES AS ITINERARIO, R.DATA, R.MDFE_SITUACAO, R.MDFE_MOTIVO_RET,"
            " R.COD_EMP, R.MDFE_DIV AS COD_DIV, R.ROMID, R.MDFE_PROTOCOLO, R.MDFE_CHAVEACESSO,"
            " D.COD_CID_IBGE AS CID_COD_IBGE, E.COD_IBGE AS UF_COD_IBGE, D.UF"
            " FROM LG_ROMANEIO R"
            " JOIN TDIVISAO D ON D.COD_EMP = R.COD_EMP AND D.COD_DIV = R.MDFE_DIV"
            " LEFT JOIN T_ESTADOS E ON E.SIGLA = D.UF"
            " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
            " LEFT JOIN LG_ITINERARIO T ON T.COD_EMP = R.COD_EMP AND T.ITNCOD = R.ITNCOD"
            " WHERE R.COD_EMP = ? AND R.MDFE_DIV = ? AND R.MDFE_SITUACAO IN (") +
            marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY R.MDFE_NUM, R.MDFE_SERIE"),
        params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype s = rows.columnIndex(QStringLiteral("MDFE_SITUACAO"));
    rows.columns << QStringLiteral("SITUACAO");
    for (QVariantList &row : rows.rows)
        row << DescricaoSituacaoMDFe(row.value(s).toInt());
    return rows;
}

QList<int> SituacoesMDFe(const QString &lista)
{
    static const QRegularExpression inteiro(QStringLiteral("^\\s*\\d{1,3}\\s*$"));
    QString t = lista.trimmed();
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2);
    QList<int> out;
    for (const QString &part : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!inteiro.match(part).hasMatch())
            throw Error(QStringLiteral("Lista de situações de MDF-e inválida: ") + lista);
        out << part.trimmed().toInt();
    }
    return out;
}

QString DescricaoSituacaoMDFe(int situacao)
{
    static const char *const textos[] = {"Não Gerado",
                                         "A Gerar",
                                         "Pendente de Geração",
                                         "XML Gerado",
                                         "Assinado, Validado, Enviado ao SEFAZ",
                                         "Em Processo SEFAZ",
                                         "Autorizado",
                                         "A Encerrar",
                                         "Encerrado",
                                         "Encerramento Rejeitado",
                                         "Rejeitado SEFAZ",
                                         "Cancelado"};
    if (situacao < 0 || situacao > 11)
        return {};
    return QString::fromUtf8(textos[situacao]);
}

TotaisCargaMDFe TotaisDaCargaMDFe(db::Database &db, int company, int romid)
{
    return totaisCargas(db, " R.COD_EMP = ? AND R.ROMID = ?", {company, romid}).value(romid);
}

} // namespace tarvo::nfe
