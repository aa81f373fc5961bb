#include "taxbooks/efd_document_sources.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "invoicing/situacao_nota.h"
#include "taxbooks/efd_routine_support.h"
#include "taxbooks/efd_work_tables.h"

namespace tarvo::taxbooks {

namespace {

using Colunas = QList<std::pair<const char *, const char *>>; // output column, expression

// Models of the documents that have records of their own: energy, water, gas and
// communication bills (C500) and transport documents (D100); no supplier entry takes them.
const char *const kModelosEnergia = "('06', '28', '29', '66')";
const char *const kModelosTransporte =
    "('07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67')";

QString lista(const Colunas &colunas)
{
    QStringList partes;
    for (const auto &[coluna, expressao] : colunas)
        partes << QStringLiteral("%1 AS %2").arg(QLatin1String(expressao), QLatin1String(coluna));
    return partes.join(QStringLiteral(", "));
}

db::RowSet abre(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return db::RowSet::fromQuery(q);
}

db::RowSet abre(db::Database &db, const ConsultaFonteEFD &c)
{
    return abre(db, c.sql(), c.valores);
}

// The company's invoices (NF_LANC) and voided numbers (NF_LANC_INU) share their columns.
Colunas colunasNotaPropria(bool inutilizada)
{
    const char *zero = "0";
    auto valor = [&](const char *expr) { return inutilizada ? zero : expr; };
    return {
        {"COD_EMP", "L.COD_EMP"},
        {"COD_DIV", "L.COD_DIV"},
        {"IND_OPER", "CASE WHEN L.NFE_TIPO_ENTSAI = '0' THEN '0' ELSE '1' END"},
        {"IND_EMIT", "'0'"},
        // Invoices with payment term 99 are addressed to suppliers.
        {"COD_PART", "CASE WHEN L.CPG = 99 THEN 'FOR' ELSE 'CLI' END"
                     " || CAST(L.COD_CLI AS VARCHAR(12))"},
        // Only NF-e numbers are voided at the authority: a voided number is model 55 whether
        // or not the invoice that held it ever got a key.
        {"COD_MOD", inutilizada ? "'55'"
                                : "CASE WHEN COALESCE(L.NFE_CHAVEACESSO, '') <> '' THEN '55'"
                                  " ELSE '01' END"},
        {"COD_SIT", inutilizada ? "'05'" : "COD_SIT_DA_NOTA"},
        {"SER", "L.SERIE"},
        {"NUM_DOC", "L.NF"},
        // A voided number has no document, so no key (the Guia Prático's rule for COD_SIT 05).
        {"CHV_NFE", inutilizada ? "CAST(NULL AS VARCHAR(50))" : "L.NFE_CHAVEACESSO"},
        {"DT_DOC", "L.DT_EMISSAO"},
        // A voided number has no exit: its issue date stands for both.
        {"DT_E_S", inutilizada ? "L.DT_EMISSAO" : "COALESCE(L.DT_SAIDA, L.DT_EMISSAO)"},
        {"VL_DOC", valor("L.VR_NF")},
        // Since 07/2012 only 0, 1 and 2 are valid: without a receivable, 2 "Outros".
        {"IND_PGTO", "CASE WHEN L.RECEBER = 'S' THEN 1 ELSE 2 END"},
        {"VL_DESC", valor("COALESCE(L.VR_DESCONTO, 0)")},
        {"VL_ABAT_NT", "0"},
        {"VL_MERC", valor("L.VR_PRODUTOS")},
        // Freight paid by the issuer '0', by the addressee '1', none '9'.
        {"IND_FRT", "CASE L.FRETE_CONTA WHEN '1' THEN '0' WHEN '2' THEN '1' ELSE '9' END"},
        {"VL_FRT", valor("L.VR_FRETE")},
        {"VL_SEG", valor("L.VR_SEGURO")},
        {"VL_OUT_DA", valor("L.DESP_ACESSOR")},
        {"VL_BC_ICMS", valor("L.BASE_ICMS")},
        {"VL_ICMS", valor("L.VR_ICMS")},
        {"VL_BC_ICMS_ST", valor("L.B_ICMS_SUB")},
        {"VL_ICMS_ST", valor("L.VR_ICMS_SUB")},
        {"VL_IPI", valor("L.VR_IPI")},
        {"VL_PIS", valor("L.VR_PIS")},
        {"VL_COFINS", valor("L.VR_COFINS")},
        {"VL_PIS_ST", "0"},
        {"VL_COFINS_ST", "0"},
        {"TAB_RELACAO", inutilizada ? "'NF_LANC_INU'" : "'NF_LANC'"},
        {"ID_RELACAO", "L.COD_LANC"},
        // The participant read by its key as a range of one code, taken in the key's order:
        // joined or by the code's equality, PostgreSQL never analysed finds as few rows in any
        // index the company leads and may read the company's register through one of them for
        // each document; in the key's order only the key's own index gives the row unsorted.
        {"UF", "CASE WHEN L.CPG = 99 THEN (SELECT F.UF FROM TFORNECEDOR F WHERE F.COD_EMP ="
               " L.COD_EMP AND F.COD_FORN >= L.COD_CLI AND F.COD_FORN <= L.COD_CLI ORDER BY"
               " F.COD_FORN LIMIT 1) ELSE (SELECT C.UF FROM TCLIENTES C WHERE C.COD_EMP ="
               " L.COD_EMP AND C.COD_CLI >= L.COD_CLI AND C.COD_CLI <= L.COD_CLI ORDER BY"
               " C.COD_CLI LIMIT 1) END"},
        {"VLR_INCENTIVO_FISCAL", valor("L.VLR_INCENTIVO_FISCAL")},
        {"VL_FCP", valor("L.VL_FCP")},
        {"VL_ICMS_UF_DEST", valor("L.VL_ICMS_UF_DEST")},
        {"VL_ICMS_UF_REMET", valor("L.VL_ICMS_UF_REMET")},
    };
}

// An own invoice's situation: cancelled by the one rule every file and book reads (the ERP's
// record or the authority's), then denied, then complementary.
QString codSitNotaPropria()
{
    return QStringLiteral("CASE WHEN %1 THEN '02'"
                          " WHEN L.NFE_STATUS = '2' OR L.NFE_SITUACAO = '8' THEN '04'"
                          " WHEN L.NFE_FINALIDADE_EMISSAO = '2' THEN '06' ELSE '00' END")
        .arg(invoicing::CondicaoNotaCancelada(QStringLiteral("L.")));
}

// Rule: the company's released invoices (FLAG 'I', numbered) and its cancelled ones (FLAG 'C',
// declared with COD_SIT 02) of the branches, issued in the period (DT_EMISSAO), but for one whose
// number the authority voided (it is declared voided); @PTIPO_ENTSAI "1" its exits, "2" its own
// entry invoices, "0" both. Voided numbers: the rows of NF_LANC_INU issued in the period and the
// other numbers of the ranges the authority confirmed in the period, with no amounts.
ConsultaFonteEFD notasProprias(const PeriodoRotinaEFD &p, const QString &tipo, bool inutilizada)
{
    QString corpo;
    QVariantList valores = p.valores();
    if (inutilizada) {
        // A number of a range has no invoice: it is an exit number with no participant.
        corpo = QStringLiteral(
                    "FROM (SELECT L.COD_EMP, L.COD_DIV, L.COD_LANC, L.NFE_TIPO_ENTSAI, L.CPG,"
                    " L.COD_CLI, L.SERIE, L.NF, L.DT_EMISSAO, L.RECEBER, L.FRETE_CONTA"
                    " FROM NF_LANC_INU L WHERE %1 UNION ALL SELECT N.COD_EMP, N.COD_DIV,"
                    " CAST(NULL AS INTEGER), '1', CAST(NULL AS INTEGER), CAST(NULL AS INTEGER),"
                    " N.SERIE, N.NF, N.DT_INUTILIZACAO, CAST(NULL AS CHAR(1)),"
                    " CAST(NULL AS CHAR(1)) FROM %2 N)")
                    .arg(p.condicao(QStringLiteral("L."), QStringLiteral("L.DT_EMISSAO")),
                         NumerosFaixasInutilizadas(p.condicao(
                             QStringLiteral("I.INUT_"), QStringLiteral("I.INUT_DTHR_PROTOCOLO")))) +
                QStringLiteral(" L WHERE 1 = 1");
        valores += p.valores();
    } else {
        corpo = QStringLiteral("FROM NF_LANC L WHERE ") +
                p.condicao(QStringLiteral("L."), QStringLiteral("L.DT_EMISSAO")) +
                QStringLiteral(" AND L.FLAG IN ('I', 'C') AND L.NF > 0 AND ") +
                CondicaoForaDeFaixaInutilizada(QStringLiteral("L."));
    }
    if (tipo == QLatin1String("1"))
        corpo += QStringLiteral(" AND COALESCE(L.NFE_TIPO_ENTSAI, '1') <> '0'");
    else if (tipo == QLatin1String("2"))
        corpo += QStringLiteral(" AND L.NFE_TIPO_ENTSAI = '0'");
    return {lista(colunasNotaPropria(inutilizada))
                .replace(QStringLiteral("COD_SIT_DA_NOTA"), codSitNotaPropria()),
            corpo, QStringLiteral("L.COD_DIV, L.NF, L.COD_LANC"), valores};
}

// The documents the company received and entered (CE_MOVIM fiscal notes).
Colunas colunasEntrada(bool fornecedor)
{
    Colunas c{
        {"COD_EMP", "M.COD_EMP"},
        {"COD_DIV", "M.COD_DIV"},
        {"IND_OPER", "'0'"},
        {"IND_EMIT", "'1'"},
        {"COD_PART", fornecedor ? "'FOR' || CAST(M.COD_FORN AS VARCHAR(12))"
                                : "'CLI' || CAST(M.COD_FORN AS VARCHAR(12))"},
        {"COD_MOD", "COALESCE(NULLIF(TRIM(M.MODELO), ''), CASE WHEN"
                    " COALESCE(M.CHAVE_FISCAL_ELETRONICA, '') <> '' THEN '55' ELSE '01' END)"},
        {"COD_SIT", "CASE WHEN M.NF_COMPLEMENTAR = 'S' THEN '06' ELSE '00' END"},
        {"SER", "M.SERIE"},
        {"NUM_DOC", "M.DOC"},
        {"CHV_NFE", "M.CHAVE_FISCAL_ELETRONICA"},
        {"DT_DOC", "M.DT_EMISSAO"},
        {"DT_E_S", "M.DATA"},
        {"VL_DOC", "COALESCE(M.VR_LV_CONTABIL, M.VR_PRODUTOS)"},
        {"IND_PGTO", "CASE WHEN M.COBRANCA = 'S' THEN 1 ELSE 2 END"},
        {"VL_DESC", "COALESCE(M.VR_DESCONTO, 0)"},
        {"VL_ABAT_NT", "0"},
        {"VL_MERC", "M.VR_PRODUTOS"},
        {"IND_FRT", "COALESCE(CAST(M.TIPO_FRETE AS VARCHAR(1)), '9')"},
        {"VL_FRT", "M.VR_FRETE"},
        {"VL_SEG", "M.VR_SEGURO"},
        {"VL_OUT_DA", "M.VR_DESP_ACESSORIAS"},
        {"VL_BC_ICMS", "M.BC_ICMS"},
        {"VL_ICMS", "M.VR_ICMS"},
        {"VL_BC_ICMS_ST", "M.ST_BASE_ICMS"},
        {"VL_ICMS_ST", "M.ST_VR_ICMS"},
        {"VL_IPI", "M.VLR_TOT_IPI"},
        {"VL_PIS", "M.VR_PIS"},
        {"VL_COFINS", "M.VR_COFINS"},
        {"VL_PIS_ST", "0"},
        {"VL_COFINS_ST", "0"},
        {"TAB_RELACAO", "'CE_MOVIM'"},
        {"ID_RELACAO", "M.LANC"},
        // read as the own invoices' participants are
        {"UF", fornecedor ? "(SELECT P.UF FROM TFORNECEDOR P WHERE P.COD_EMP = M.COD_EMP AND"
                            " P.COD_FORN >= M.COD_FORN AND P.COD_FORN <= M.COD_FORN ORDER BY"
                            " P.COD_FORN LIMIT 1)"
                          : "(SELECT P.UF FROM TCLIENTES P WHERE P.COD_EMP = M.COD_EMP AND"
                            " P.COD_CLI >= M.COD_FORN AND P.COD_CLI <= M.COD_FORN ORDER BY"
                            " P.COD_CLI LIMIT 1)"},
    };
    // The supplier register keeps no tax regime yet: the issuer's CRT stays empty.
    if (fornecedor)
        c.append(std::pair<const char *, const char *>{"CRT_EMIT", "CAST(NULL AS INTEGER)"});
    return c;
}

// Rule: the fiscal notes (TIPO '1') entered in the period (DATA) at the branches, from
// suppliers (FLAG 'F') or from customers, that is returns (FLAG 'C'); bills and transport
// documents go to their own records.
ConsultaFonteEFD entradas(const PeriodoRotinaEFD &p, bool fornecedor)
{
    const QString corpo =
        QStringLiteral("FROM CE_MOVIM M WHERE %1 AND M.TIPO = '1'"
                       " AND M.FLAG = %2 AND COALESCE(M.MODELO, '') NOT IN %3"
                       " AND COALESCE(M.MODELO, '') NOT IN %4")
            .arg(p.condicao(QStringLiteral("M."), QStringLiteral("M.DATA")),
                 fornecedor ? QStringLiteral("'F'") : QStringLiteral("'C'"),
                 QLatin1String(kModelosEnergia), QLatin1String(kModelosTransporte));
    return {lista(colunasEntrada(fornecedor)), corpo, QStringLiteral("M.COD_DIV, M.LANC"),
            p.valores()};
}

// The columns every consumer document has alike; the model's own come from `proprias`.
Colunas colunasConsumidor(const Colunas &proprias)
{
    Colunas c{
        {"COD_EMP", "P.COD_EMP"},
        {"COD_DIV", "P.COD_DIV"},
        {"IND_OPER", "'1'"},
        {"IND_EMIT", "'0'"},
        {"COD_PART", "CAST(NULL AS VARCHAR(20))"},
        {"COD_MOD", ""},
        {"COD_SIT", "CASE WHEN P.SITUACAO = 'C' THEN '02' ELSE '00' END"},
        {"SER", "CAST(NULL AS VARCHAR(3))"},
        {"NUM_DOC", ""},
        {"CHV_NFE", "CAST(NULL AS VARCHAR(44))"},
        {"DT_DOC", ""},
        {"DT_E_S", ""},
        {"VL_DOC", "P.VR_PEDIDO"},
        {"IND_PGTO", "0"},
        {"VL_DESC", "COALESCE(P.VR_DESC, 0)"},
        {"VL_ABAT_NT", "0"},
        {"VL_MERC", "P.VR_PEDIDO + COALESCE(P.VR_DESC, 0)"},
        {"IND_FRT", "'9'"},
        {"VL_FRT", "0"},
        {"VL_SEG", "0"},
        {"VL_OUT_DA", "0"},
        // a coupon's taxes are its items': the records of these documents read them there
        {"VL_BC_ICMS", "0"},
        {"VL_ICMS", "0"},
        {"VL_BC_ICMS_ST", "0"},
        {"VL_ICMS_ST", "0"},
        {"VL_IPI", "0"},
        {"VL_PIS", "0"},
        {"VL_COFINS", "0"},
        {"VL_PIS_ST", "0"},
        {"VL_COFINS_ST", "0"},
        {"TAB_RELACAO", "'PV_PEDIDO'"},
        {"ID_RELACAO", "P.COD_PED"},
        {"UF", "D.UF"},
        {"CNPJ_CPF", "CAST(NULL AS VARCHAR(14))"},
        {"NR_SAT", "CAST(NULL AS VARCHAR(9))"},
        {"CHV_CFE", "CAST(NULL AS VARCHAR(44))"},
        // the register whose day summary (C481/C485) takes the coupon
        {"COD_CAIXA", "P.COD_CAIXA"},
    };
    for (auto &[coluna, expressao] : c)
        for (const auto &[propria, valor] : proprias)
            if (qstrcmp(coluna, propria) == 0)
                expressao = valor;
    return c;
}

// Rule: the consumer documents of the branches in the period, from the sales that carry them:
// - the NFC-e (model 65) numbered in the period (their emission); one cancelled at the
//   authority is declared cancelled (02);
// - the fiscal printers' coupons (model 2D): the orders captured from ECF registers
//   (PV_CAIXAS with TIPO_EMISSAO 0) that carry the register and a NUMVENPDV, by their day;
//   the coupon's number is the sale's part of that identity (before "-" and the register);
// - the CF-e SAT (model 59) of the point-of-sale orders issued in the period, with the
//   equipment's serial from the key (its characters 23 to 31).
// A cancelled order's coupon is a cancelled coupon (02).
ConsultaFonteEFD consumidor(db::Database &db, const PeriodoRotinaEFD &p)
{
    const QString filial =
        QStringLiteral(" LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV");
    const Colunas nfce{
        {"COD_MOD", "'65'"},
        {"COD_SIT", "CASE WHEN N.NUM_PROTOCOLO_CANC IS NOT NULL THEN '02' ELSE '00' END"},
        {"SER", "CAST(N.SERIE AS VARCHAR(3))"},
        {"NUM_DOC", "N.NFCE"},
        {"CHV_NFE", "N.CHAVE_ACESSO"},
        {"DT_DOC", "N.DT_HR_EMISSAO"},
        {"DT_E_S", "N.DT_HR_EMISSAO"},
        {"VL_DOC", "N.VR_TOT_NF"},
        {"VL_DESC", "COALESCE(N.VR_TOT_DESCONTO, 0)"},
        {"VL_MERC", "N.VR_TOT_PRODUTOS"},
        {"VL_BC_ICMS", "N.BC_ICMS"},
        {"VL_ICMS", "N.VR_ICMS"},
        {"VL_PIS", "N.VR_PIS"},
        {"VL_COFINS", "N.VR_COFINS"},
        {"ID_RELACAO", "N.COD_PED"},
    };
    const QString numeroVenda = db.dialect().integerCode(QStringLiteral(
        "(CASE WHEN P.NUMVENPDV LIKE ('%-' || CAST(P.COD_CAIXA AS VARCHAR(10))) THEN"
        " SUBSTR(P.NUMVENPDV, 1, LENGTH(P.NUMVENPDV) - LENGTH(CAST(P.COD_CAIXA AS VARCHAR(10)))"
        " - 1) ELSE TRIM(P.NUMVENPDV) END)"));
    const QByteArray numeroVendaLatin = numeroVenda.toLatin1();
    const Colunas ecf{
        {"COD_MOD", "'2D'"},
        {"NUM_DOC", numeroVendaLatin.constData()},
        {"DT_DOC", "P.DATA"},
        {"DT_E_S", "P.DATA"},
    };
    const QByteArray numeroCfe =
        db.dialect().integerCode(QStringLiteral("LTRIM(TRIM(A.NUM_CFE), '0')")).toLatin1();
    const Colunas sat{
        {"COD_MOD", "'59'"},        {"NUM_DOC", numeroCfe.constData()},
        {"DT_DOC", "A.DATA_CFE"},   {"DT_E_S", "A.DATA_CFE"},
        {"CNPJ_CPF", "A.CNPJ_CPF"}, {"NR_SAT", "SUBSTR(TRIM(A.CHV_CFE), 23, 9)"},
        {"CHV_CFE", "A.CHV_CFE"},
    };
    // The order by its number's index (PV_PEDIDO_PED), its company an expression on
    // PostgreSQL in the join and in the period's condition: never analysed, the key by the
    // company alone ties with it, and the company's orders were read for each consumer invoice.
    const QString pedido = db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP"));
    const QString partes =
        QStringLiteral("SELECT %1 FROM PV_PEDIDO_NFCE N JOIN PV_PEDIDO P ON"
                       " %8 = N.COD_EMP AND P.COD_PED = N.COD_PED%4"
                       " WHERE N.COD_EMP = ? AND %5 AND N.NFCE IS NOT NULL"
                       " UNION ALL SELECT %2 FROM PV_PEDIDO P JOIN PV_CAIXAS C ON"
                       " C.COD_EMP = P.COD_EMP AND C.COD_CAIXA = P.COD_CAIXA%4"
                       " WHERE %6 AND P.NUMVENPDV IS NOT NULL AND P.NUMVENPDV <> ''"
                       " AND COALESCE(C.TIPO_EMISSAO, 0) = 0"
                       " UNION ALL SELECT %3 FROM PV_PEDIDO_AUX_CUPOM A JOIN PV_PEDIDO P ON"
                       " %8 = A.COD_EMP AND P.COD_PED = A.COD_PED%4"
                       " WHERE %7 AND COALESCE(A.CHV_CFE, '') <> ''")
            .arg(lista(colunasConsumidor(nfce)), lista(colunasConsumidor(ecf)),
                 lista(colunasConsumidor(sat)), filial,
                 pedido + p.condicao(QStringLiteral("P."), QStringLiteral("N.DT_HR_EMISSAO"))
                              .mid(QStringLiteral("P.COD_EMP").size()),
                 p.condicao(QStringLiteral("P."), QStringLiteral("P.DATA")),
                 p.condicao(QStringLiteral("A."), QStringLiteral("A.DATA_CFE")), pedido);
    return {QStringLiteral("DOCS.*"), QStringLiteral("FROM (%1) DOCS").arg(partes),
            QStringLiteral("DOCS.COD_DIV, DOCS.COD_MOD, COALESCE(DOCS.COD_CAIXA, 0), DOCS.SER,"
                           " DOCS.NUM_DOC, DOCS.ID_RELACAO"),
            QVariantList{p.empresa} + p.valores() + p.valores() + p.valores()};
}

} // namespace

// Rule: the bills (models 06, 28, 29, 66) entered in the period (DATA) at the branches, with
// the branch they were entered at.
db::RowSet SP_ERP_PROCESSA_REGC500(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                   const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoRotinaEFD p = lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM);
    const Colunas c{
        {"COD_EMP", "M.COD_EMP"},
        {"COD_DIV", "M.COD_DIV"},
        {"COD_PART", "'FOR' || CAST(M.COD_FORN AS VARCHAR(12))"},
        {"COD_MOD", "M.MODELO"},
        {"COD_SIT", "CASE WHEN M.NF_COMPLEMENTAR = 'S' THEN '06' ELSE '00' END"},
        {"SER", "M.SERIE"},
        {"VL_DOC", "COALESCE(M.VR_LV_CONTABIL, M.VR_PRODUTOS)"},
        {"NUM_DOC", "M.DOC"},
        {"DT_ENT", "M.DATA"},
        {"DT_DOC", "M.DT_EMISSAO"},
        {"VL_ICMS", "M.VR_ICMS"},
        {"VL_PIS", "M.VR_PIS"},
        // The bill's PIS/COFINS situation, credit base and accounts are not entered with it
        // yet: left empty for the fiscal staff to adjust.
        {"CST_PIS", "CAST(NULL AS VARCHAR(2))"},
        {"ALIQ_PIS", "CAST(NULL AS NUMERIC(12,4))"},
        {"VL_COFINS", "M.VR_COFINS"},
        {"CST_COFINS", "CAST(NULL AS VARCHAR(2))"},
        {"ALIQ_COFINS", "CAST(NULL AS NUMERIC(12,4))"},
        {"NAT_BC_CRED", "CAST(NULL AS VARCHAR(2))"},
        {"TAB_RELACAO", "'CE_MOVIM'"},
        {"ID_RELACAO", "M.LANC"},
        {"COD_CTCONT_PIS", "CAST(NULL AS VARCHAR(40))"},
        {"COD_CTCONT_COFINS", "CAST(NULL AS VARCHAR(40))"},
        {"IND_EMIT", "'1'"},
        {"VL_DESC", "COALESCE(M.VR_DESCONTO, 0)"},
        {"VL_BC_ICMS", "M.BC_ICMS"},
        {"CST_ICMS", "CAST(NULL AS VARCHAR(5))"},
        {"VL_BC_ICMS_ST", "M.ST_BASE_ICMS"},
        {"VL_ICMS_ST", "M.ST_VR_ICMS"},
        {"ALIQ_ICMS", "CAST(NULL AS NUMERIC(12,2))"},
        {"CFOP", "M.CFOP"},
        {"IND_DEST", "CAST(NULL AS VARCHAR(1))"},
        {"COD_MUN_DEST", "CAST(NULL AS INTEGER)"},
        {"COD_CTA", "CAST(NULL AS VARCHAR(40))"},
        {"CHAVE_FISCAL_ELETRONICA", "M.CHAVE_FISCAL_ELETRONICA"},
    };
    return abre(
        db,
        QStringLiteral("SELECT %1 FROM CE_MOVIM M WHERE %2 AND M.TIPO = '1' AND M.MODELO IN %3"
                       " ORDER BY M.COD_DIV, M.LANC")
            .arg(lista(c), p.condicao(QStringLiteral("M."), QStringLiteral("M.DATA")),
                 QLatin1String(kModelosEnergia)),
        p.valores());
}

// Rule: the transport documents (models 07 to 11, 26, 27, 57, 63, 67) the branches took in
// the period (DATA, their acquisition date): transport taken (IND_OPER 0) from a third party.
db::RowSet PRC_ERP_PROCESSA_REGD100(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                    const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoRotinaEFD p = lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM);
    const Colunas c{
        {"COD_EMP", "M.COD_EMP"},
        {"COD_DIV", "M.COD_DIV"},
        {"IND_OPER", "0"},
        {"IND_EMIT", "1"},
        {"COD_PART", "'FOR' || CAST(M.COD_FORN AS VARCHAR(12))"},
        {"COD_MOD", "M.MODELO"},
        {"COD_SIT", "CASE WHEN M.NF_COMPLEMENTAR = 'S' THEN '06' ELSE '00' END"},
        {"SER", "M.SERIE"},
        {"NUM_DOC", "M.DOC"},
        {"CHV_CTE", "M.CHAVE_FISCAL_ELETRONICA"},
        {"DT_DOC", "M.DT_EMISSAO"},
        {"DATA_A_P", "M.DATA"},
        {"CHV_CTE_REF", "M.CHAVE_FISCAL_ELETRONICA_REF"},
        {"VL_DOC", "COALESCE(M.VR_LV_CONTABIL, M.VR_PRODUTOS)"},
        {"VL_DESC", "COALESCE(M.VR_DESCONTO, 0)"},
        {"IND_FRT", "COALESCE(M.TIPO_FRETE, 9)"},
        {"VL_SERV", "M.VR_PRODUTOS"},
        {"VL_BC_ICMS", "M.BC_ICMS"},
        {"VL_ICMS", "M.VR_ICMS"},
        {"VL_NT", "COALESCE(M.VR_LV_ISENTAS, 0) + COALESCE(M.VR_LV_OUTRAS, 0)"},
        {"CST_ICMS", "CAST(NULL AS VARCHAR(5))"},
        {"ALIQ_ICMS", "CAST(NULL AS NUMERIC(12,2))"},
        {"CFOP", "M.CFOP"},
        {"TP_CTE", "M.TIPO_CTE"},
        {"VL_PIS", "M.VR_PIS"},
        // The freight bill's PIS/COFINS are kept on its one item line.
        {"CST_PIS", "TRIM(I.CST_PIS)"},
        {"ALIQ_PIS", "I.ALIQ_PIS"},
        {"VL_COFINS", "M.VR_COFINS"},
        {"CST_COFINS", "TRIM(I.CST_COFINS)"},
        {"ALIQ_COFINS", "I.ALIQ_COFINS"},
        {"NAT_BC_CRED", "CAST(NULL AS VARCHAR(2))"},
        {"IND_NAT_FRT", "M.IND_NAT_FRT"},
        {"COD_CTA", "CAST(NULL AS VARCHAR(60))"},
        {"COD_MUN_ORIG", "M.COD_MUN_ORIG"},
        {"COD_MUN_DEST", "M.COD_MUN_DEST"},
        {"VR_OUTRAS", "M.VR_LV_OUTRAS"},
        {"VR_ISENTAS", "M.VR_LV_ISENTAS"},
    };
    // The first item by its entry's whole key: with the entry's company a column on PostgreSQL
    // its constant bounds the items, and never analysed the key was walked by the company and
    // the item number alone for each entry.
    return abre(db,
                QStringLiteral("SELECT %1 FROM CE_MOVIM M LEFT JOIN CE_MOVIM_ITEM I ON"
                               " I.COD_EMP = %4 AND I.LANC = M.LANC AND I.ITEM = 1"
                               " WHERE %2 AND M.TIPO = '1' AND M.MODELO IN %3"
                               " ORDER BY M.COD_DIV, M.LANC")
                    .arg(lista(c), p.condicao(QStringLiteral("M."), QStringLiteral("M.DATA")),
                         QLatin1String(kModelosTransporte),
                         db::columnLeadingNoIndex(db, QStringLiteral("M.COD_EMP"))),
                p.valores());
}

namespace {

// The item columns, from an item table aliased I and its product P.
Colunas colunasItem(bool nota)
{
    return {
        {"COD_EMP", "I.COD_EMP"},
        {"COD_DIV", nota ? "I.COD_DIV" : "CAST(NULL AS INTEGER)"},
        {"ID_C100", "CAST(NULL AS BIGINT)"},
        {"ID_C170", "CAST(NULL AS BIGINT)"},
        {"NUM_ITEM", "I.ITEM"},
        {"COD_ITEM", "COALESCE(CAST(P.COD_PROD AS VARCHAR(20)), TRIM(I.PRODUTO))"},
        {"DESCR_COM", "P.DESCRICAO"},
        {"QTD", "I.QTD"},
        {"UNID", "P.UNID"},
        // an invoice item's total is net of its discount, which VL_DESC states beside it
        {"VL_ITEM", nota ? "I.VR_TOTAL + COALESCE(I.VR_DESCONTO, 0)" : "I.VR_TOTAL"},
        {"VL_DESC", "COALESCE(I.VR_DESCONTO, 0)"},
        {"IND_MOV", "'0'"},
        // a keyed movement keeps the CST's two digits: the goods' origin goes before them
        {"CST_ICMS", nota ? "TRIM(I.SIT_TRIB)"
                          : "CASE WHEN LENGTH(TRIM(I.CST)) = 2 THEN COALESCE(NULLIF(TRIM("
                            "I.ORIG_MERC), ''), NULLIF(TRIM(P.ORIG_MERC), ''), '0') || TRIM(I.CST)"
                            " ELSE TRIM(I.CST) END"},
        {"CFOP", "CFOP_DO_ITEM"}, // the item's CFOP text as an integer, per engine
        {"VL_BC_ICMS", nota ? "I.BC_ICMS" : "I.VR_LV_BASE_CALC_ICMS"},
        {"ICMS", "I.ICMS"},
        // a deferral's (CST 51) is the ICMS the invoice charges, its deferred part left out,
        // as the document's C100 and its NF-e state it
        {"VL_ICMS",
         nota ? "ROUND(I.VR_ICMS - COALESCE(I.VR_ICMS_DIFERIDO, 0), 2)" : "I.VR_LV_ICMS"},
        {"VL_BC_ICMS_ST", "I.BC_ICMS_ST"},
        {"ALIQ_ST", "I.ST_ALIQ_ICMS_INTERNA"},
        {"VL_ICMS_ST", "I.VR_ICMS_ST"},
        {"IND_APUR", "CAST(NULL AS VARCHAR(1))"},
        // "XX" marks an item whose treatment charges no IPI: no CST of the table, so the
        // record's IPI fields stay empty
        {"CST_IPI", "CASE WHEN TRIM(I.CST_IPI) = 'XX' THEN NULL ELSE I.CST_IPI END"},
        {"COD_ENQ", "CASE WHEN TRIM(I.CST_IPI) = 'XX' THEN NULL ELSE I.COD_ENQUAD_IPI END"},
        {"VL_BC_IPI", "CASE WHEN TRIM(I.CST_IPI) = 'XX' THEN NULL ELSE I.BC_IPI END"},
        {"ALIQ_IPI", "CASE WHEN TRIM(I.CST_IPI) = 'XX' THEN NULL ELSE I.PERC_IPI END"},
        {"VL_IPI", nota ? "CASE WHEN TRIM(I.CST_IPI) = 'XX' THEN NULL ELSE I.VR_IPI END"
                        : "CASE WHEN TRIM(I.CST_IPI) = 'XX' THEN NULL ELSE I.VLR_IPI END"},
        {"CST_PIS", "I.CST_PIS"},
        {"VL_BC_PIS", "I.BC_PIS"},
        {"ALIQ_PIS", "I.ALIQ_PIS"},
        {"QUANT_BC_PIS", "CAST(NULL AS NUMERIC(12,2))"},
        {"ALIQ_PIS_QUANT", "CAST(NULL AS NUMERIC(12,2))"},
        {"VL_PIS", "I.VR_PIS"},
        {"CST_COFINS", "I.CST_COFINS"},
        {"VL_BC_COFINS", "I.BC_COFINS"},
        {"ALIQ_COFINS", "I.ALIQ_COFINS"},
        {"QUANT_BC_COFINS", "CAST(NULL AS NUMERIC(12,2))"},
        {"ALIQ_COFINS_QUANT", "CAST(NULL AS NUMERIC(12,2))"},
        {"VL_COFINS", "I.VR_COFINS"},
        {"ST_PERC_MVA", "I.ST_PERC_MVA"},
        {"COD_CTA", "I.COD_CONTA_CONTABIL"},
        {"COD_CTA_PIS", "CAST(NULL AS VARCHAR(60))"},
        {"COD_CTA_COFINS", "CAST(NULL AS VARCHAR(60))"},
        // The nature of a revenue without contribution (M410/M810) is the product's.
        {"NAT_REC", "TRIM(P.COD_NAT_REC)"},
        {"VR_DESPACESS", "I.VR_DESPACESS"},
        {"VR_FRETE", "I.VR_FRETE"},
        {"VR_SEGURO", "I.VR_SEGURO"},
        {"VLR_INCENTIVO_FISCAL", nota ? "I.VLR_INCENTIVO_FISCAL" : "CAST(NULL AS NUMERIC(9,2))"},
        {"COD_NAT", "CAST(NULL AS VARCHAR(10))"},
        {"VR_OUTRAS", "I.VR_LV_OUTRAS"},
        {"VR_ISENTAS", "I.VR_LV_ISENTAS"},
        {"VL_FCP", nota ? "I.VL_FCP" : "I.VLR_FCP"},
        {"VL_FCP_ST", nota ? "I.VL_FCP_ST" : "I.VLR_FCP_ST"},
        {"VL_ICMS_DESONERADO", nota ? "I.VR_ICMS_DESONERADO" : "CAST(NULL AS NUMERIC(12,2))"},
        {"COD_BENEFICIO_FISCAL", "CAST(NULL AS VARCHAR(10))"},
    };
}

// The item columns of a sale (PV_PED_ITEM I, its taxes T, its product P), named as the
// invoice's.
Colunas colunasItemVenda()
{
    Colunas c = colunasItem(true);
    const QHash<QString, const char *> venda{
        {QStringLiteral("COD_DIV"), "CAST(NULL AS INTEGER)"},
        {QStringLiteral("COD_ITEM"), "COALESCE(CAST(P.COD_PROD AS VARCHAR(20)), TRIM(I.COD_PROD))"},
        {QStringLiteral("UNID"), "COALESCE(NULLIF(TRIM(I.UNID), ''), P.UNID)"},
        {QStringLiteral("VL_ITEM"), "I.VR_TOTAL"},
        {QStringLiteral("VL_DESC"), "0"},
        {QStringLiteral("CST_ICMS"), "TRIM(COALESCE(T.SIT_TRIB, I.SIT_TRIB))"},
        {QStringLiteral("VL_BC_ICMS"), "T.BC_ICMS"},
        {QStringLiteral("ICMS"), "COALESCE(T.ALIQ_ICMS, I.PERC_ICMS)"},
        {QStringLiteral("VL_ICMS"), "T.VR_ICMS"},
        {QStringLiteral("VL_BC_ICMS_ST"), "T.BC_ICMS_ST"},
        {QStringLiteral("ALIQ_ST"), "T.ALIQ_ICMS_ST"},
        {QStringLiteral("VL_ICMS_ST"), "T.VR_ICMS_ST"},
        {QStringLiteral("CST_IPI"), "CASE WHEN TRIM(T.CST_IPI) = 'XX' THEN NULL ELSE T.CST_IPI END"},
        {QStringLiteral("COD_ENQ"), "CAST(NULL AS VARCHAR(3))"},
        {QStringLiteral("VL_BC_IPI"), "CASE WHEN TRIM(T.CST_IPI) = 'XX' THEN NULL ELSE T.BC_IPI END"},
        {QStringLiteral("ALIQ_IPI"), "CASE WHEN TRIM(T.CST_IPI) = 'XX' THEN NULL ELSE T.ALIQ_IPI END"},
        {QStringLiteral("VL_IPI"), "CASE WHEN TRIM(T.CST_IPI) = 'XX' THEN NULL ELSE T.VR_IPI END"},
        {QStringLiteral("CST_PIS"), "T.CST_PIS"},
        {QStringLiteral("VL_BC_PIS"), "T.BC_PIS"},
        {QStringLiteral("ALIQ_PIS"), "T.ALIQ_PIS"},
        {QStringLiteral("VL_PIS"), "T.VR_PIS"},
        {QStringLiteral("CST_COFINS"), "T.CST_COFINS"},
        {QStringLiteral("VL_BC_COFINS"), "T.BC_COFINS"},
        {QStringLiteral("ALIQ_COFINS"), "T.ALIQ_COFINS"},
        {QStringLiteral("VL_COFINS"), "T.VR_COFINS"},
        {QStringLiteral("ST_PERC_MVA"), "CAST(NULL AS NUMERIC(9,2))"},
        {QStringLiteral("COD_CTA"), "CAST(NULL AS VARCHAR(60))"},
        {QStringLiteral("VR_DESPACESS"), "CAST(NULL AS NUMERIC(12,4))"},
        {QStringLiteral("VR_FRETE"), "CAST(NULL AS NUMERIC(12,4))"},
        {QStringLiteral("VR_SEGURO"), "CAST(NULL AS NUMERIC(12,4))"},
        {QStringLiteral("VLR_INCENTIVO_FISCAL"), "CAST(NULL AS NUMERIC(9,2))"},
        {QStringLiteral("VR_OUTRAS"), "CAST(NULL AS NUMERIC(12,2))"},
        {QStringLiteral("VR_ISENTAS"), "CAST(NULL AS NUMERIC(12,2))"},
        {QStringLiteral("VL_FCP"), "CAST(NULL AS NUMERIC(12,2))"},
        {QStringLiteral("VL_FCP_ST"), "CAST(NULL AS NUMERIC(12,2))"},
        {QStringLiteral("VL_ICMS_DESONERADO"), "CAST(NULL AS NUMERIC(12,2))"},
    };
    for (auto &[coluna, expressao] : c) {
        const auto it = venda.constFind(QString::fromLatin1(coluna));
        if (it != venda.constEnd())
            expressao = *it;
    }
    return c;
}

} // namespace

// Rule: the items of one document in item order. @PSELECAO 0: an invoice of NF_LANC (its
// COD_LANC), 1: a stock movement of CE_MOVIM (company and LANC), 2: the sale of an NFC-e (its
// COD_PED), with the taxes its save stored per item.
db::RowSet SP_ERP_CONS_NFLANCITEM_CEMOVIMITEM_PVPEDITEM_NFC170(db::Database &db, int PCOD_EMP,
                                                               [[maybe_unused]] int PCOD_DIV,
                                                               qint64 PID_RELACAO, int PSELECAO)
{
    const int empresa = PCOD_EMP;
    const qlonglong relacao = PID_RELACAO;
    const int selecao = PSELECAO;
    const auto colunas = [&db](bool nota) {
        return lista(colunasItem(nota))
            .replace(
                QStringLiteral("CFOP_DO_ITEM"),
                db.dialect().integerCode(
                    nota ? QStringLiteral("COALESCE(NULLIF(TRIM(I.CFOP_NFS), ''), TRIM(L.CFOP))")
                         : QStringLiteral("TRIM(I.CFOP_NFE)")));
    };
    // trimmed: PostgreSQL's pattern match sees the blanks a CHAR column pads with
    const QString produto = QStringLiteral(" LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                                           " AND P.COD_PROD = %1")
                                .arg(db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)")));
    if (selecao == 0) {
        // By company and COD_LANC, which alone identify an invoice: a virtual branch's invoice
        // is stored under the head office, so the branch the processing passes is not the
        // invoice's own.
        return abre(
            db,
            // an item of the invoice's own CFOP keeps none: the header's is the item's then
            QStringLiteral("SELECT %1 FROM NF_LANC_ITEM I JOIN NF_LANC L ON L.COD_EMP ="
                           " I.COD_EMP AND L.COD_DIV = I.COD_DIV AND L.COD_LANC = I.COD_LANC%2"
                           " WHERE I.COD_EMP = ? AND I.COD_LANC = ? ORDER BY I.ITEM")
                .arg(colunas(true), produto),
            {empresa, relacao});
    } else if (selecao == 1) {
        return abre(db,
                    QStringLiteral("SELECT %1 FROM CE_MOVIM_ITEM I%2 WHERE I.COD_EMP = ?"
                                   " AND I.LANC = ? ORDER BY I.ITEM")
                        .arg(colunas(false), produto),
                    {empresa, relacao});
    } else {
        return abre(
            db,
            QStringLiteral("SELECT %1 FROM PV_PED_ITEM I LEFT JOIN PV_PED_ITEM_IMPOSTO T ON"
                           " T.COD_EMP = I.COD_EMP AND T.COD_PED = I.COD_PED AND T.ITEM = I.ITEM"
                           " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = %2"
                           " WHERE I.COD_EMP = ? AND I.COD_PED = ?"
                           " AND COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.ITEM")
                .arg(lista(colunasItemVenda())
                         .replace(QStringLiteral("CFOP_DO_ITEM"),
                                  db.dialect().integerCode(QStringLiteral("TRIM(T.CFOP)"))),
                     db.dialect().integerCode(QStringLiteral("TRIM(I.COD_PROD)"))),
            {empresa, relacao});
    }
}

namespace {

// One item table's rows under the period's work-table documents that name it: D is the
// document, I the item, P its product (T the sale's taxes).
QString itensDoTipo(db::Database &db, int selecao, const QString &documentos)
{
    const auto colunas = [&db](const Colunas &c, const QString &cfop) {
        return lista(c).replace(QStringLiteral("CFOP_DO_ITEM"), db.dialect().integerCode(cfop));
    };
    const QString doc = QStringLiteral(", D.ID_C100 AS DOC_ID_C100, D.COD_DIV AS DOC_COD_DIV");
    // On PostgreSQL the product is found by its code (CE_PRODUTOS_COD_PROD) and the company only
    // checked: never analysed, any index led by the company ties with the key there, and the
    // company's products are read again for each item.
    const QString produto = QStringLiteral(" LEFT JOIN CE_PRODUTOS P ON %1 = I.COD_EMP"
                                           " AND P.COD_PROD = %2")
                                .arg(db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP")));
    if (selecao == 0)
        // an item of the invoice's own CFOP keeps none: the header's is the item's then (read
        // by its key, so the work table still leads the join; on PostgreSQL by COD_LANC, as
        // never analysed any index led by the company ties with the key and reads the company's
        // invoices for each item). The items take the document's company as an expression
        // there, so that it stays a join key of NF_LANC_ITEM_LANC beside COD_LANC: bound to the
        // company on its own, a document estimated at one row may have the company's items read
        // for each document instead.
        return (QStringLiteral("SELECT %1%2 FROM %3 D JOIN NF_LANC_ITEM I ON I.COD_EMP = ") +
                db::columnLeadingNoIndex(db, QStringLiteral("D.COD_EMP")) +
                QStringLiteral(" AND I.COD_LANC = D.ID_RELACAO%4 WHERE D.TAB_RELACAO = 'NF_LANC'"))
            .arg(colunas(colunasItem(true),
                         QStringLiteral("COALESCE(NULLIF(TRIM(I.CFOP_NFS), ''), (SELECT"
                                        " TRIM(L.CFOP) FROM NF_LANC L WHERE %1 = I.COD_EMP"
                                        " AND %2 = I.COD_DIV AND L.COD_LANC = I.COD_LANC))")
                             .arg(db::columnLeadingNoIndex(db, QStringLiteral("L.COD_EMP")),
                                  db::columnLeadingNoIndex(db, QStringLiteral("L.COD_DIV")))),
                 doc, documentos,
                 produto.arg(db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)"))));
    if (selecao == 1)
        // The entry's items by its whole key, the document's company an expression there as for
        // the invoices' items.
        return QStringLiteral("SELECT %1%2 FROM %3 D JOIN CE_MOVIM_ITEM I ON I.COD_EMP = %5"
                              " AND I.LANC = D.ID_RELACAO%4 WHERE D.TAB_RELACAO = 'CE_MOVIM'")
            .arg(colunas(colunasItem(false), QStringLiteral("TRIM(I.CFOP_NFE)")), doc, documentos,
                 produto.arg(db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)"))),
                 db::columnLeadingNoIndex(db, QStringLiteral("D.COD_EMP")));
    return QStringLiteral("SELECT %1%2 FROM %3 D JOIN PV_PED_ITEM I ON I.COD_EMP = D.COD_EMP"
                          " AND I.COD_PED = D.ID_RELACAO LEFT JOIN PV_PED_ITEM_IMPOSTO T ON"
                          " T.COD_EMP = I.COD_EMP AND T.COD_PED = I.COD_PED AND T.ITEM = I.ITEM%4"
                          " WHERE D.TAB_RELACAO = 'PV_PEDIDO' AND COALESCE(I.CANCELADO, 'N') <> 'S'")
        .arg(colunas(colunasItemVenda(), QStringLiteral("TRIM(T.CFOP)")), doc, documentos,
             produto.arg(db.dialect().integerCode(QStringLiteral("TRIM(I.COD_PROD)"))));
}

} // namespace

QString NumerosFaixasInutilizadas(const QString &condicaoFaixa)
{
    // A range is a handful of numbers: they are counted out by the statement itself.
    return QStringLiteral(
               "(WITH RECURSIVE FAIXA (COD_EMP, COD_DIV, SERIE, NF, FIM, DT_INUTILIZACAO) AS"
               " (SELECT I.INUT_COD_EMP, I.INUT_COD_DIV, I.INUT_SERIE, I.INUT_INICIO, I.INUT_FIM,"
               " I.INUT_DTHR_PROTOCOLO FROM NF_INUTILIZACAO_DADOS I WHERE I.INUT_SITUACAO = 'C'"
               " AND %1 UNION ALL SELECT COD_EMP, COD_DIV, SERIE, NF + 1, FIM, DT_INUTILIZACAO"
               " FROM FAIXA WHERE NF < FIM) SELECT FAIXA.COD_EMP, FAIXA.COD_DIV, FAIXA.SERIE,"
               " FAIXA.NF, FAIXA.DT_INUTILIZACAO FROM FAIXA WHERE NOT EXISTS (SELECT 1 FROM"
               " NF_LANC_INU U WHERE U.COD_EMP = FAIXA.COD_EMP AND U.COD_DIV = FAIXA.COD_DIV"
               " AND U.NF = FAIXA.NF AND TRIM(U.SERIE) = FAIXA.SERIE))")
        .arg(condicaoFaixa);
}

QString CondicaoForaDeFaixaInutilizada(const QString &prefixo)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM NF_INUTILIZACAO_DADOS I WHERE"
                          " I.INUT_COD_EMP = %1COD_EMP AND I.INUT_COD_DIV = %1COD_DIV"
                          " AND I.INUT_SERIE = TRIM(%1SERIE) AND I.INUT_SITUACAO = 'C'"
                          " AND %1NF BETWEEN I.INUT_INICIO AND I.INUT_FIM)")
        .arg(prefixo);
}

QString ConsultaFonteEFD::sql() const
{
    return QStringLiteral("SELECT %1 %2 ORDER BY %3").arg(colunas, corpo, ordem);
}

ConsultaFonteEFD ConsultaDocumentosEFD(db::Database &db, FonteDocumentosEFD fonte,
                                       const PeriodoRotinaEFD &p, const QString &tipoEntSai)
{
    switch (fonte) {
    case FonteDocumentosEFD::Emitidas:
        return notasProprias(p, tipoEntSai, false);
    case FonteDocumentosEFD::Inutilizadas:
        return notasProprias(p, tipoEntSai, true);
    case FonteDocumentosEFD::Fornecedores:
        return entradas(p, true);
    case FonteDocumentosEFD::Clientes:
        return entradas(p, false);
    case FonteDocumentosEFD::Consumidor:
        return consumidor(db, p);
    }
    throw Error(QStringLiteral("Fonte de documentos desconhecida."));
}

// Rule: an invoice's items by company and COD_LANC, a stock movement's by company and LANC,
// an NFC-e's from its sale without the cancelled items; a voided number has none.
ConsultaFonteEFD ConsultaItensEFD(db::Database &db, const PeriodoRotinaEFD &p, int tipo)
{
    const QString documentos =
        QStringLiteral("(SELECT COD_EMP, COD_DIV, ID_C100, TAB_RELACAO, ID_RELACAO FROM NF_C100"
                       " WHERE %1%2)")
            .arg(p.condicao(QString(), QStringLiteral("DT_TRIB")), condicaoTipoNFC100(tipo));
    QStringList partes;
    QVariantList valores;
    for (int selecao : {0, 1, 2}) {
        partes << itensDoTipo(db, selecao, documentos);
        valores += p.valores();
    }
    return {QStringLiteral("*"),
            QStringLiteral("FROM (%1) ITENS").arg(partes.join(QStringLiteral(" UNION ALL "))),
            QStringLiteral("DOC_ID_C100, NUM_ITEM"), valores};
}

db::RowSet SP_ERP_CONS_SAIDAS_SPED(db::Database &db, const SP_ERP_CONS_SAIDAS_SPED_Args &args)
{
    return abre(db, ConsultaDocumentosEFD(
                        db, FonteDocumentosEFD::Emitidas,
                        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM),
                        args.PTIPO_ENTSAI.trimmed()));
}

db::RowSet PRC_ERP_CONS_SAIDAS_INU_SPED(db::Database &db,
                                        const PRC_ERP_CONS_SAIDAS_INU_SPED_Args &args)
{
    return abre(db, ConsultaDocumentosEFD(
                        db, FonteDocumentosEFD::Inutilizadas,
                        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM),
                        args.PTIPO_ENTSAI.trimmed()));
}

db::RowSet SP_ERP_CONS_ENTRADAS_SPED(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                     const QDate &PDT_INI, const QDate &PDT_FIM)
{
    return abre(db,
                ConsultaDocumentosEFD(db, FonteDocumentosEFD::Fornecedores,
                                      lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM), {}));
}

db::RowSet PRC_ERP_CONS_ENTRADAS_CLI_SPED(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                          const QDate &PDT_INI, const QDate &PDT_FIM)
{
    return abre(db,
                ConsultaDocumentosEFD(db, FonteDocumentosEFD::Clientes,
                                      lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM), {}));
}

db::RowSet SP_ERP_CONS_ECF_SPED(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                const QDate &PDT_INI, const QDate &PDT_FIM)
{
    return abre(db,
                ConsultaDocumentosEFD(db, FonteDocumentosEFD::Consumidor,
                                      lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM), {}));
}

} // namespace tarvo::taxbooks
