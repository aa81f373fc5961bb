/*
 * Loads, checks, saves, deletes and searches batches with validity in CE_LOTEVALIDADE, with the
 * company as a condition of each read, update and delete. The date and required-field checks stand
 * apart from the database: GravaLote calls neither, so a caller runs them before saving. GravaLote
 * and ExcluiLote each work inside their own transaction and use CarregaLote to tell a batch absent
 * from the company from one they refuse. LeDataLote separates blank from malformed text, a
 * difference on which ValidaDatasLote builds its messages.
 */
#include "stock/validity_adjustment.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace tarvo::stock {

namespace {

// An invalid QDate is bound as SQL NULL. The opening search counts on this, since it looks for
// batches without a validity date with IS NULL.
QVariant dateOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant dateTimeOrNull(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QString invalida(const QString &texto)
{
    return QStringLiteral("A data ") + texto + QStringLiteral(" é inválida!");
}

} // namespace

double SaldoFinalLote(double sldInicial, double saidas)
{
    // Rounding to three decimals removes binary residue from the subtraction: 100.5 with outputs
    // of -0.25 gives 100.25, just as outputs of 0.25 do.
    return std::round((sldInicial - std::fabs(saidas)) * 1000.0) / 1000.0;
}

QString DescricaoTipoInclusao(const QVariant &tipo)
{
    // Tested before the switch because toInt() turns a null into 0, which would show an unknown
    // origin as "0 - Manual".
    if (tipo.isNull())
        return QString();
    switch (tipo.toInt()) {
    case 0:
        return QStringLiteral("0 - Manual");
    case 1:
        return QStringLiteral("1 - Lanc. Entrada");
    case 2:
        return QStringLiteral("2 - Lanc. XML");
    default:
        return QString();
    }
}

QDate LeDataLote(const QString &texto, bool *valida)
{
    QString t = texto.trimmed();
    QString digits = t;
    // Takes the separators and mask blanks out of a copy only; t keeps its slashes for the parsing
    // below. An untouched mask such as "__/__/__" leaves nothing and comes back as a null date
    // with *valida true, whereas "31/02/25" comes back null with *valida false.
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (digits.isEmpty()) {
        if (valida)
            *valida = true;
        return QDate();
    }
    // The short form is tried first: "05/03/26" is read as 05/03/1926 and moved to 05/03/2026.
    // "05/03/2026" does not fit it and is read by the four-digit form, which needs no shift.
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
    if (d.isValid())
        d = d.addYears(100); // "yy" reads 19yy; the batches are of this century
    else
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (valida)
        *valida = d.isValid();
    return d;
}

CampoDataLote ValidaDatasLote(double sldInicial, const QString &fabricacao, const QString &validade,
                              const QDate &hoje, QString *mensagem)
{
    // Pairs the field to return with its message, so each refusal is a single return; the message
    // pointer may be null.
    const auto refuse = [mensagem](CampoDataLote campo, const QString &text) {
        if (mensagem)
            *mensagem = text;
        return campo;
    };
    if (mensagem)
        mensagem->clear();
    // Written as a negated comparison so that zero, a negative quantity and NaN alike skip the
    // date checks.
    if (!(sldInicial > 0))
        return CampoDataLote::Nenhum;
    bool ok = false;
    const QDate fab = LeDataLote(fabricacao, &ok);
    // With ok true, a null date can only mean a blank field; malformed text has ok false and gets
    // the other message, which quotes what was typed.
    if (ok && fab.isNull())
        return refuse(CampoDataLote::Fabricacao, QStringLiteral("Informe a data de fabricação!"));
    if (!ok)
        return refuse(CampoDataLote::Fabricacao, invalida(fabricacao.trimmed()));
    if (fab > hoje)
        return refuse(CampoDataLote::Fabricacao,
                      QStringLiteral("A data de fabricação é maior que a data atual!"));
    const QDate val = LeDataLote(validade, &ok);
    if (ok && val.isNull())
        return refuse(CampoDataLote::Validade, QStringLiteral("Informe a data de validade!"));
    if (!ok)
        return refuse(CampoDataLote::Validade, invalida(validade.trimmed()));
    // Strictly earlier: a batch expiring today is accepted, just as one manufactured today is.
    if (val < hoje)
        return refuse(CampoDataLote::Validade,
                      QStringLiteral("A data de validade é menor que a data atual!"));
    if (val < fab)
        return refuse(CampoDataLote::Fabricacao,
                      QStringLiteral("A data de fabricação é maior que a data de validade!"));
    return CampoDataLote::Nenhum;
}

QString CampoObrigatorioLote(bool filial, bool numLote, bool produto, bool sldInicial,
                             bool sldFinal)
{
    // Each flag is true when its field is blank, and the order of the tests decides which one is
    // reported: with numLote and produto both true, only "Núm. do Lote" is named.
    const QString suffix = QStringLiteral(" deve ser preenchido(a) !");
    if (filial)
        return QStringLiteral("Filial") + suffix;
    if (numLote)
        return QStringLiteral("Núm. do Lote") + suffix;
    if (produto)
        return QStringLiteral("Cód. Produto") + suffix;
    if (sldInicial)
        return QStringLiteral("Saldo Inicial") + suffix;
    if (sldFinal)
        return QStringLiteral("Saldo Final") + suffix;
    return QString();
}

std::optional<QString> ConsultaProdutoLote(db::Database &db, int company, int product)
{
    return app::DescricaoProduto(db, company, product);
}

std::optional<LoteValidade> CarregaLote(db::Database &db, int company, int id)
{
    // The columns are read by position below, 0 to 18, so a column added or moved here must be
    // matched there. Null numbers load as 0 and null texts as empty strings.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE, LANC, "
                       "DT_FABRICACAO, DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL, OBS, "
                       "USR_CADASTRO, DT_CADASTRO, USR_ALTERACAO, DT_ALTERACAO, TIPO_INCLUSAO, "
                       "LOTE_FORNECEDOR, CLASSIF_PROD FROM CE_LOTEVALIDADE WHERE COD_EMP = ? AND "
                       "ID_LOTEVALIDADE = ?"),
        {company, id});
    if (!q.next())
        return std::nullopt;
    LoteValidade l;
    l.idLoteValidade = q.value(0).toInt();
    l.codEmp = q.value(1).toInt();
    l.codFil = q.value(2).toInt();
    l.codProd = q.value(3).toInt();
    l.numLote = q.value(4).toInt();
    l.lanc = q.value(5).toInt();
    l.dtFabricacao = db::toDate(q.value(6));
    l.dtValidade = db::toDate(q.value(7));
    l.sldInicial = q.value(8).toDouble();
    l.saidas = q.value(9).toDouble();
    l.sldFinal = q.value(10).toDouble();
    l.obs = q.value(11).toString();
    l.usrCadastro = q.value(12).toString();
    l.dtCadastro = db::toDateTime(q.value(13));
    l.usrAlteracao = q.value(14).toString();
    l.dtAlteracao = db::toDateTime(q.value(15));
    l.tipoInclusao = q.value(16).toInt();
    l.loteFornecedor = q.value(17).toString();
    l.classifProd = q.value(18).toString();
    return l;
}

int GravaLote(db::Database &db, LoteValidade &l, int company, const QString &user)
{
    // Opened before the key is obtained, so that taking the key and inserting the row belong to
    // one transaction.
    db::Transaction tx(db);
    const bool novo = l.idLoteValidade == 0;
    const QDateTime agora = db.serverDateTime();
    if (novo) {
        l.idLoteValidade = app::ProximoCodigo(db, QStringLiteral("ID_LOTEVALIDADE"),
                                              QStringLiteral("CE_LOTEVALIDADE"));
        l.codEmp = company;
        l.dtCadastro = agora;
        l.usrCadastro = user;
        l.tipoInclusao = 0;
    } else {
        // The origin is judged on the stored row, not on the caller's struct, whose tipoInclusao
        // could have been changed since loading. The read is also what finds out that the batch is
        // gone or belongs to another company.
        const std::optional<LoteValidade> gravado = CarregaLote(db, company, l.idLoteValidade);
        if (!gravado)
            throw Error(msg_lote::naoEncontrado());
        if (gravado->tipoInclusao == 3)
            throw Error(msg_lote::criadoPcp());
        l.codEmp = company;
        l.dtAlteracao = agora;
        l.usrAlteracao = user;
    }
    // Whatever sldFinal the caller passed is overwritten, so the stored balance agrees with the
    // two quantities saved beside it.
    l.sldFinal = SaldoFinalLote(l.sldInicial, l.saidas);

    // One list serves both statements, so its order must match both. The company and the key come
    // last because they are the final columns of the INSERT and the WHERE of the UPDATE.
    const QVariantList values{l.codFil,
                              l.codProd,
                              l.numLote,
                              l.lanc,
                              dateOrNull(l.dtFabricacao),
                              dateOrNull(l.dtValidade),
                              l.sldInicial,
                              l.saidas,
                              l.sldFinal,
                              l.obs,
                              l.usrCadastro,
                              dateTimeOrNull(l.dtCadastro),
                              l.usrAlteracao,
                              dateTimeOrNull(l.dtAlteracao),
                              l.tipoInclusao,
                              l.loteFornecedor,
                              l.classifProd,
                              l.codEmp,
                              l.idLoteValidade};
    if (novo) {
        db.exec(QStringLiteral("INSERT INTO CE_LOTEVALIDADE (COD_FIL, COD_PROD, NUM_LOTE, LANC, "
                               "DT_FABRICACAO, DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL, OBS, "
                               "USR_CADASTRO, DT_CADASTRO, USR_ALTERACAO, DT_ALTERACAO, "
                               "TIPO_INCLUSAO, LOTE_FORNECEDOR, CLASSIF_PROD, COD_EMP, "
                               "ID_LOTEVALIDADE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?)"),
                values);
    } else {
        // Creator, creation time and origin are rewritten from the struct too, so an alteration
        // must start from a loaded batch; one filled from scratch would blank them.
        db.exec(QStringLiteral("UPDATE CE_LOTEVALIDADE SET COD_FIL = ?, COD_PROD = ?, "
                               "NUM_LOTE = ?, LANC = ?, DT_FABRICACAO = ?, DT_VALIDADE = ?, "
                               "SLD_INICIAL = ?, SAIDAS = ?, SLD_FINAL = ?, OBS = ?, "
                               "USR_CADASTRO = ?, DT_CADASTRO = ?, USR_ALTERACAO = ?, "
                               "DT_ALTERACAO = ?, TIPO_INCLUSAO = ?, LOTE_FORNECEDOR = ?, "
                               "CLASSIF_PROD = ? WHERE COD_EMP = ? AND ID_LOTEVALIDADE = ?"),
                values);
    }
    tx.commit();
    return l.idLoteValidade;
}

void ExcluiLote(db::Database &db, int company, int id)
{
    // The test for outputs is part of the DELETE itself, so no output can be recorded between a
    // separate check and the removal. COALESCE lets a batch with null SAIDAS count as having none.
    db::Transaction tx(db);
    // Outputs of either sign have been taken from the batch.
    QSqlQuery q = db.exec(QStringLiteral("DELETE FROM CE_LOTEVALIDADE WHERE COD_EMP = ? AND "
                                         "ID_LOTEVALIDADE = ? AND ABS(COALESCE(SAIDAS, 0)) = 0"),
                          {company, id});
    // No row deleted has two possible causes; reading the batch again tells them apart. Both throw
    // before the commit.
    if (q.numRowsAffected() == 0) {
        if (!CarregaLote(db, company, id))
            throw Error(msg_lote::naoEncontrado());
        throw Error(msg_lote::comSaidas());
    }
    tx.commit();
}

void PesquisaLotes(db::Dataset &lista, int company, PesquisaLote opcao, const QString &texto,
                   bool semelhanca, const QDate &dataBase, bool todos, bool inicial,
                   const QDate &hoje)
{
    // The origin texts repeat those of DescricaoTipoInclusao and must change together with them;
    // origin 3 gives an empty text in both.
    QString sql = QStringLiteral(
        "SELECT CE_LOTEVALIDADE.*, CASE TIPO_INCLUSAO WHEN 0 THEN '0 - Manual' WHEN 1 THEN "
        "'1 - Lanc. Entrada' WHEN 2 THEN '2 - Lanc. XML' ELSE '' END AS DESC_TIPO_INCLUSAO "
        "FROM CE_LOTEVALIDADE WHERE COD_EMP = ?");
    QVariantList params{company};
    if (todos) {
        // every batch of the company
    } else if (inicial) {
        sql += QStringLiteral(" AND (DT_VALIDADE >= ? OR DT_VALIDADE IS NULL)");
        params << (hoje.isValid() ? hoje : QDate::currentDate());
    } else if (opcao == PesquisaLote::DataValidade) {
        sql += QStringLiteral(" AND DT_VALIDADE >= ? AND DT_VALIDADE <= ?");
        params << dataBase << dataBase;
    } else {
        QString column;
        switch (opcao) {
        case PesquisaLote::Lancamento:
            column = QStringLiteral("LANC");
            break;
        case PesquisaLote::Produto:
            column = QStringLiteral("COD_PROD");
            break;
        default:
            column = QStringLiteral("NUM_LOTE");
            break;
        }
        // Only the digits typed count, so "12a-3" searches for 123. They reach the SQL as a
        // parameter; the column name comes from the literals above.
        QString digits;
        for (QChar c : texto)
            if (c.isDigit())
                digits += c;
        if (semelhanca) {
            sql +=
                QStringLiteral(" AND CAST(") + column + QStringLiteral(" AS VARCHAR(20))") + db::likeOperator();
            params << db::likeContains(digits);
        } else {
            if (digits.isEmpty()) {
                // An exact search without a digit yields an empty list instead of looking for
                // number 0.
                sql += QStringLiteral(" AND 1 = 0");
            } else {
                sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
                params << digits.toLongLong();
            }
        }
    }
    // The key comes last to give batches of the same product and validity a fixed order.
    sql += QStringLiteral(" ORDER BY COD_PROD, DT_VALIDADE, ID_LOTEVALIDADE");
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.setUpdateTable(QStringLiteral("CE_LOTEVALIDADE"));
    lista.Open();
}

} // namespace tarvo::stock
