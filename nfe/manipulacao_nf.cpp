#include "nfe/manipulacao_nf.h"

#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_por_numero.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::nfe {

namespace manipulacao {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char kSelecao[] =
    "SELECT NF.COD_EMP, D.RAZAO_SOCIAL AS FILIAL, %1 AS RAZAO_SOCIAL, T.RAZAO_SOCIAL AS TRANSP,"
    " TF.DESCRICAO AS TRAT_FISCAL, CF.DESCRICAO AS DESC_CFOP, NF.COD_LANC, NF.NF, NF.COD_DIV,"
    " NF.COD_CLI, NF.CFOP, NF.SERIE, NF.ESPECIE_NF, NF.DT_EMISSAO, NF.DT_SAIDA,"
    " NF.COD_TRAT_FISC, NF.COD_TRANSP, NF.FRETE_CONTA, NF.OBS, NF.NFE_CHAVEACESSO_NFCOMP,"
    " NF.NFE_SITUACAO, NF.NFE_STATUS"
    " FROM NF_LANC NF %2"
    " LEFT JOIN NF_TRANSP T ON T.COD_EMP = NF.COD_EMP AND T.COD_TRANSP = NF.COD_TRANSP"
    " LEFT JOIN NF_TRAT_FISC TF ON TF.COD_EMP = NF.COD_EMP AND TF.COD_TRAT_FISC = NF.COD_TRAT_FISC"
    " LEFT JOIN TCFO CF ON CF.COD_EMP = NF.COD_EMP AND CF.COD_FISCAL = NF.CFOP"
    " LEFT JOIN TDIVISAO D ON D.COD_EMP = NF.COD_EMP AND D.COD_DIV = NF.COD_DIV"
    " WHERE NF.COD_EMP = ? AND NF.FLAG = 'I' AND COALESCE(TRIM(NF.NFE_CHAVEACESSO), '') <> ''"
    " AND %3";

QString selecao(bool fornecedor)
{
    return lit(kSelecao)
        .arg(fornecedor ? lit("FO.RAZAO_SOCIAL") : lit("C.RAZAO_SOCIAL"),
             fornecedor ? lit("LEFT JOIN TFORNECEDOR FO ON FO.COD_EMP = NF.COD_EMP"
                              " AND FO.COD_FORN = NF.COD_CLI")
                        : lit("LEFT JOIN TCLIENTES C ON C.COD_EMP = NF.COD_EMP"
                              " AND C.COD_CLI = NF.COD_CLI"),
             fornecedor ? lit("NF.CPG = 99") : lit("COALESCE(NF.CPG, 0) <> 99"));
}

// The filter of one selection and its value; empty without a filter.
QString filtroSql(const FiltroManipulacaoNF &f, bool fornecedor, QVariantList &valores)
{
    using C = FiltroManipulacaoNF::Campo;
    if (f.campo == C::Nenhum)
        return {};
    if (f.campo == C::Periodo) {
        if (!f.inicio.isValid() || !f.fim.isValid())
            throw Error(lit("Data Inválida !"));
        valores << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
        return lit(" AND NF.DT_EMISSAO >= ? AND NF.DT_EMISSAO < ?");
    }
    const QString coluna = f.campo == C::CodLanc       ? lit("NF.COD_LANC")
                           : f.campo == C::NF          ? lit("NF.NF")
                           : f.campo == C::RazaoSocial ? (fornecedor ? lit("FO.RAZAO_SOCIAL")
                                                                     : lit("C.RAZAO_SOCIAL"))
                                                       : lit("NF.CFOP");
    if (f.semelhanca) {
        valores << db::likeContains(f.texto.trimmed());
        return lit(" AND CAST(") + coluna + lit(" AS VARCHAR(100))") + db::likeOperator();
    }
    valores << f.texto.trimmed();
    return lit(" AND CAST(") + coluna + lit(" AS VARCHAR(100)) = ?");
}

QString imagem(const CabecalhoManipulacaoNF &c, const QList<ItemManipulacaoNF> &itens)
{
    QString out = lit("OBS: %1|COD_TRANSP: %2|FRETE_CONTA: %3|QTD: %4|NUMERO: %5|MARCA: %6|"
                      "ESPECIE: %7|NFE_SITUACAO: %8|NFE_STATUS: %9|")
                      .arg(c.obs, QString::number(c.codTransp), QString::number(c.freteConta),
                           c.qtd, c.numero, c.marca, c.especie, c.situacao, c.status) +
                  lit("NFE_PROTOCOLO_NFE: %1|NFE_DANFE_IMPRESSO: %2|")
                      .arg(c.protocolo, c.danfeImpresso);
    for (const ItemManipulacaoNF &i : itens)
        out += lit("ITEM %1: SIT_TRIB %2, CST_PIS %3, CST_COFINS %4|")
                   .arg(QString::number(i.item), SitTribManipulacao(i.origem, i.cstIcms),
                        i.cstPis, i.cstCofins);
    return out;
}

bool digitos(const QString &texto, int n)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]*$"));
    return texto.size() == n && re.match(texto).hasMatch();
}

} // namespace manipulacao

using manipulacao::lit;

db::RowSet ListaManipulacaoNF(db::Database &db, int empresa, const FiltroManipulacaoNF &filtro)
{
    QVariantList valores{empresa};
    QString sql = manipulacao::selecao(false) + manipulacao::filtroSql(filtro, false, valores);
    valores << empresa;
    sql += lit(" UNION ALL ") + manipulacao::selecao(true) +
           manipulacao::filtroSql(filtro, true, valores) + lit(" ORDER BY 8");
    QSqlQuery q = db.exec(sql, valores);
    db::RowSet rows;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        rows.columns << rec.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        rows.rows << row;
    }
    return rows;
}

bool NotaAutorizadaManipulacao(db::Database &db, int empresa, int filial, int codLanc)
{
    return db.scalar(lit("SELECT COUNT(*) FROM NF_LANC WHERE ") +
                         invoicing::CondicaoNotaPorChave(db) +
                         lit(" AND TRIM(NFE_STATUS) = '0'"
                             " AND COALESCE(TRIM(NFE_PROTOCOLO_NFE), '') <> ''"
                             " AND TRIM(NFE_SITUACAO) IN ('5', '7')"),
                     {empresa, filial, codLanc})
               .toInt() > 0;
}

QString SitTribManipulacao(const QString &origem, const QString &cstIcms)
{
    return origem.trimmed() + cstIcms.trimmed();
}

CabecalhoManipulacaoNF LeCabecalhoManipulacao(db::Database &db, int empresa, int filial,
                                              int codLanc)
{
    QSqlQuery q = db.exec(lit("SELECT OBS, COD_TRANSP, FRETE_CONTA, QTD, NUMERO, MARCA, ESPECIE,"
                              " NFE_SITUACAO, NFE_STATUS, NFE_PROTOCOLO_NFE, NFE_DANFE_IMPRESSO"
                              " FROM NF_LANC WHERE ") +
                              invoicing::CondicaoNotaPorChave(db),
                          {empresa, filial, codLanc});
    if (!q.next())
        throw Error(lit("Nota fiscal não encontrada."));
    CabecalhoManipulacaoNF c;
    c.obs = q.value(0).toString();
    c.codTransp = q.value(1).toInt();
    c.freteConta = q.value(2).toString().trimmed().toInt();
    c.qtd = q.value(3).toString().trimmed();
    c.numero = q.value(4).toString().trimmed();
    c.marca = q.value(5).toString().trimmed();
    c.especie = q.value(6).toString().trimmed();
    c.situacao = q.value(7).toString().trimmed();
    c.status = q.value(8).toString().trimmed();
    c.protocolo = q.value(9).toString().trimmed();
    c.danfeImpresso = q.value(10).toString().trimmed();
    return c;
}

QList<ItemManipulacaoNF> LeItensManipulacao(db::Database &db, int empresa, int filial,
                                            int codLanc)
{
    QSqlQuery q = db.exec(lit("SELECT ITEM, SIT_TRIB, CST_PIS, CST_COFINS FROM NF_LANC_ITEM"
                              " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? ORDER BY ITEM"),
                          {empresa, filial, codLanc});
    QList<ItemManipulacaoNF> out;
    while (q.next()) {
        const QString sit = q.value(1).toString().trimmed();
        out << ItemManipulacaoNF{q.value(0).toInt(), sit.left(1), sit.mid(1, 3),
                                 q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
    }
    return out;
}

void SalvaManipulacaoNF(db::Database &db, int empresa, int filial, int codLanc,
                        const CabecalhoManipulacaoNF &c, const QList<ItemManipulacaoNF> &itens)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireito(db, empresa, usuario.userCode, lit("Nota Fiscal"), 1, 14,
                      app::Direito::Alterar);
    bool modalidade = false;
    for (const auto &m : invoicing::ModalidadesFrete())
        modalidade = modalidade || m.second == c.freteConta;
    if (!modalidade)
        throw Error(lit("Modalidade de frete inválida."));
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]*$"));
    if (!soDigitos.match(c.protocolo).hasMatch())
        throw Error(lit("O protocolo da NF-e aceita somente dígitos."));
    for (const ItemManipulacaoNF &i : itens) {
        if (i.origem.trimmed().isEmpty())
            throw Error(lit("Por favor, defina a origem da mercadoria para geração da Situação "
                            "Tributária completa do ICMS."));
        if (!manipulacao::digitos(i.origem.trimmed(), 1) || i.origem.trimmed() == QLatin1String("9") ||
            !manipulacao::digitos(i.cstIcms.trimmed(), 2) ||
            !manipulacao::digitos(i.cstPis.trimmed(), 2) ||
            !manipulacao::digitos(i.cstCofins.trimmed(), 2))
            throw Error(lit("Situação tributária inválida no item %1.").arg(i.item));
    }
    db::Transaction tx(db);
    const QVariantList chave{empresa, filial, codLanc};
    QSqlQuery nota = db::lockRows(
        db, lit("SELECT NFE_SITUACAO FROM NF_LANC WHERE ") + invoicing::CondicaoNotaPorChave(db),
        chave);
    if (!nota.next())
        throw Error(lit("Nota fiscal não encontrada."));
    if (NotaAutorizadaManipulacao(db, empresa, filial, codLanc))
        throw Error(lit("Nota Fiscal Autorizada, alteração não permitida!"));
    const QString antes = manipulacao::imagem(LeCabecalhoManipulacao(db, empresa, filial, codLanc),
                                              LeItensManipulacao(db, empresa, filial, codLanc));
    auto nulo = [](const QString &v) {
        return v.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                     : QVariant(v.trimmed());
    };
    db.exec(lit("UPDATE NF_LANC SET OBS = ?, COD_TRANSP = ?, FRETE_CONTA = ?, QTD = ?, NUMERO = ?,"
                " MARCA = ?, ESPECIE = ?, NFE_SITUACAO = ?, NFE_STATUS = ?,"
                " NFE_PROTOCOLO_NFE = ?, NFE_DANFE_IMPRESSO = ? WHERE ") +
                invoicing::CondicaoNotaPorChave(db),
            {c.obs, c.codTransp > 0 ? QVariant(c.codTransp) : QVariant(QMetaType(QMetaType::Int)),
             QString::number(c.freteConta), nulo(c.qtd), nulo(c.numero), nulo(c.marca),
             nulo(c.especie), nulo(c.situacao), nulo(c.status), nulo(c.protocolo),
             nulo(c.danfeImpresso), empresa, filial, codLanc});
    for (const ItemManipulacaoNF &i : itens)
        db.exec(lit("UPDATE NF_LANC_ITEM SET SIT_TRIB = ?, CST_PIS = ?, CST_COFINS = ?"
                    " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND ITEM = ?"),
                {SitTribManipulacao(i.origem, i.cstIcms), i.cstPis.trimmed(),
                 i.cstCofins.trimmed(), empresa, filial, codLanc, i.item});
    app::GravaLogTabela(db, lit("TfrmManipulacaoNF"), lit("NF_LANC"), usuario.name,
                        lit("SALVAR"), db.serverDateTime(), antes,
                        manipulacao::imagem(c, itens));
    tx.commit();
}

} // namespace tarvo::nfe
