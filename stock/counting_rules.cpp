/*
 * Carries the rules of a stock count from its first header values to the stock processing, as free
 * functions that keep no state between calls: what they need comes from their arguments and the
 * database. The checks answer with a text that is empty when the caller may go on. Deleting reads
 * and tests the header before it touches the other tables. Processing loads the saved count into
 * the caller's model, asks the questions its dates call for, and only then lets the model change
 * stock.
 */
#include "stock/counting_rules.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "stock/manual_transaction.h"

#include <QSqlQuery>

namespace tarvo::stock {

// The map holds the same keys on each path, so a column that does not apply is present as null. A
// plain count leaves the four application columns null; mode D fills them with P, D, 1 and N;
// another mode fills the first two and leaves the cycle and the closed flag null.
QVariantMap NovaContagem(db::Database &db)
{
    QVariantMap header{{QStringLiteral("COD_LANC"), 0},
                       {QStringLiteral("TIPO"), QStringLiteral("C")},
                       {QStringLiteral("TIPO_ESTOQUE"), QStringLiteral("2")},
                       {QStringLiteral("CE_STATUS"), QStringLiteral("0")},
                       {QStringLiteral("DT_DOC"), db.serverDateTime()},
                       {QStringLiteral("IMPORTACAO_PLANILHA"), QStringLiteral("N")},
                       {QStringLiteral("K280"), QStringLiteral("N")},
                       {QStringLiteral("FILTRO_TIPO_MERCADORIA"), QStringLiteral(";1")},
                       {QStringLiteral("TIPO_CONTAGEM_COLETOR"), QVariant()},
                       {QStringLiteral("MODO_OPER_INVENTARIO_APP_CONF"), QVariant()},
                       {QStringLiteral("CICLO_CONTAGEM_APP_CONF"), QVariant()},
                       {QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA"), QVariant()}};
    if (!TRyConferenciaInventario::UsaAplicativoConferencia(db))
        return header;
    // Upper-cased before both uses, so a parameter stored as "d" takes the detailed branch and is
    // written to the header as "D".
    const QString mode = TRyConferenciaInventario::ModoOperacao(db).toUpper();
    header.insert(QStringLiteral("TIPO_CONTAGEM_COLETOR"), QStringLiteral("P"));
    header.insert(QStringLiteral("MODO_OPER_INVENTARIO_APP_CONF"), mode);
    if (mode == QLatin1String("D")) {
        header.insert(QStringLiteral("CICLO_CONTAGEM_APP_CONF"), 1);
        header.insert(QStringLiteral("CONTAGEM_INVENTARIO_ENCERRADA"), QStringLiteral("N"));
    }
    return header;
}

QString HabContRetroMesAtual(db::Database &db, int company, int user)
{
    // Trimmed and upper-cased so that "n " still counts as N. An empty result is not N, so
    // LimitaDataEntrada then applies its looser rule.
    return db
        .scalar(QStringLiteral("SELECT HAB_CONT_RETRO_MES_ATUAL FROM TUSUARIOS WHERE "
                               "COD_EMPRESA = ? AND COD_USER = ?"),
                {company, user})
        .toString()
        .trimmed()
        .toUpper();
}

QList<QPair<int, QString>> FiliaisContagem(db::Database &db, int company, int user)
{
    const bool restricted =
        db.scalar(QStringLiteral("SELECT HABVISFIL FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                                 "COD_USER = ?"),
                  {company, user})
            .toString()
            .trimmed()
            .toUpper() == QLatin1String("S");
    QString sql = QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?");
    QVariantList params{company};
    if (restricted) {
        // A restricted user without rows in TUSUARIOS_VISFILIAL gets an empty list, not the full
        // one. The two extra values must follow the company already in params, because the
        // placeholders are bound by position.
        sql += QStringLiteral(" AND COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL WHERE "
                              "COD_EMP = ? AND COD_USER = ?)");
        params << company << user;
    }
    QList<QPair<int, QString>> branches;
    QSqlQuery q = db.exec(sql + QStringLiteral(" ORDER BY COD_DIV"), params);
    // The prefix is two literal zeros and not padding: branch 7 starts with "007-" and branch 12
    // with "0012-". The name is put in last, so a percent sign inside it is not taken for a
    // placeholder.
    while (q.next())
        branches << qMakePair(q.value(0).toInt(), QStringLiteral("00%1-%2")
                                                      .arg(q.value(0).toInt())
                                                      .arg(q.value(1).toString().trimmed()));
    return branches;
}

std::optional<ProdutoContagem> ProdutoParaContagem(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, FATORUN, FATOR, "
                                         "PE_UNID, PE_QTD, PROCODBAR, PROD_MESTRE FROM "
                                         "CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {company, product});
    if (!q.next())
        return std::nullopt;
    // Filled by position: the order of the SELECT list and the order of the struct's fields must
    // change together. A null text arrives as empty and a null number as 0, so a null PROD_MESTRE
    // means no master product.
    return ProdutoContagem{q.value(0).toInt(),    q.value(1).toString().trimmed(),
                           q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                           q.value(4).toDouble(), q.value(5).toString().trimmed(),
                           q.value(6).toDouble(), q.value(7).toString().trimmed(),
                           q.value(8).toInt() > 0};
}

QDate LimitaDataEntrada(const QDate &entry, const QDate &posting, const QString &habContRetro)
{
    // An invalid date on either side cannot be compared, so the entry goes back as it came and the
    // caller still has to deal with it.
    if (!entry.isValid() || !posting.isValid())
        return entry;
    if (habContRetro.trimmed().toUpper() == QLatin1String("N")) {
        // With posting on 10/05, an entry of 03/05 or of 20/06 becomes 10/05, because both are on
        // or after 01/05. An entry of 05/03 falls through and becomes 31/03.
        if (entry >= QDate(posting.year(), posting.month(), 1))
            return posting;
        return QDate(entry.year(), entry.month(), entry.daysInMonth());
    }
    return entry > posting ? posting : entry;
}

// The checks run from the narrowest to the widest. For a count in 03/2024, the period 03/2024 is
// refused as equal, 12/2023 by its year and 02/2024 by its month, while 04/2024 passes.
QString ValidaPeriodoK280(const QDate &entry, int mesK280, int anoK280)
{
    if (entry.month() == mesK280 && entry.year() == anoK280)
        return QStringLiteral("O PERÍODO de escrituração do registro K280 não pode ser IGUAL ao "
                              "da contagem do estoque!");
    if (anoK280 < entry.year())
        return QStringLiteral("O ANO de escrituração do registro K280 não pode ser MENOR ao da "
                              "contagem do estoque!");
    // The month only decides within the same year: for a count in 11/2024, the period 01/2025
    // passes although 1 is below 11.
    if (mesK280 < entry.month() && !(entry.year() < anoK280))
        return QStringLiteral("O MÊS de escrituração do registro K280 não pode ser MENOR ao da "
                              "contagem do estoque!");
    return {};
}

// Compares the two counters instead of a rounded percentage, so 199 of 200 is refused. An
// inventory without items is refused too, since 0 equal to 0 would otherwise pass as complete. The
// open count is reported only once the counting is complete.
QString RecusaProcessamentoDetalhado(const TRyInventStatus &status, bool closed)
{
    // Exactly 100: every item of the inventory has its count.
    if (status.totalItems <= 0 || status.itemsCounted != status.totalItems)
        return QStringLiteral("Não é possível processar o Inventário, o percentual de contagem "
                              "do Inventário ainda não chegou em 100%");
    if (!closed)
        return QStringLiteral("Para processar o Inventário é necessário antes Encerrar a "
                              "Contagem do inventário.");
    return {};
}

QHash<int, double> SaldosAnterioresFiscais(db::Database &db, int company, int branch,
                                           const QDate &entry, const QList<int> &products)
{
    QHash<int, double> balances;
    // Each product starts at 0, so one without a closing row keeps an entry in the result; the
    // query then overwrites those it finds.
    for (int product : products)
        balances.insert(product, 0);
    const QString monthYear = entry.toString(QStringLiteral("MM/yyyy"));
    int current = products.isEmpty() ? 0 : products.first();
    try {
        db::forEachSlice(products, [&](const QString &placeholders, const QVariantList &slice) {
            // Remembers the first product of the slice being read. On a failure the message names
            // that one, which marks the slice and not necessarily the product at fault.
            current = slice.first().toInt();
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT COD_PROD, SALDO_QTD FROM NF_FECHTO_ESTOQUE WHERE COD_EMP "
                               "= ? AND COD_FIL = ? AND MES_ANO = ? AND COD_PROD IN (%1)")
                    .arg(placeholders),
                QVariantList{company, branch, monthYear} + slice);
            while (q.next())
                balances.insert(q.value(0).toInt(), q.value(1).toDouble());
        });
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("ERRO ao obter saldo em estoque anterior do produto %1!\r\r"
                                   "Msg.Original: %2")
                        .arg(current)
                        .arg(QString::fromUtf8(e.what())));
    }
    return balances;
}

bool ExcluiContagem(db::Database &db, int company, int number, QString &error)
{
    error.clear();
    db::Transaction tx(db);
    // The header is read through the row lock before its status is tested, so that the status
    // checked here still holds when the deletes run. The TIPO condition also guards them: they
    // filter by company and number alone, so a transaction of another type must be stopped here,
    // and it is reported as not existing.
    QSqlQuery header = db::lockRows(db,
                                    QStringLiteral("SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA "
                                                   "WHERE COD_EMP = ? AND COD_LANC = ? AND TIPO "
                                                   "= 'C'"),
                                    {company, number});
    if (!header.next()) {
        error = QStringLiteral("A transação de contagem %1 não existe mais.").arg(number);
        return false;
    }
    if (header.value(0).toString().trimmed() == QLatin1String("1")) {
        error = QStringLiteral("Transação já foi processada.");
        return false;
    }
    // Children first, in the same transaction: nothing is left to cascades.
    for (const char *table :
         {"CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO", "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM",
          "CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO", "CE_TRANSACAO_AVULSA_ITEM",
          "CE_TRANSACAO_AVULSA"})
        db.write(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_LANC = ?")
                     .arg(QString::fromLatin1(table)),
                 {company, number});
    tx.commit();
    return true;
}

ResultadoProcessamentoContagem
ProcessaEstoqueContagem(TRyTransAvulsaEstoqueLanc &lanc, int company, int branch, int number,
                        const QString &userName, PerguntasProcessamentoContagem &perguntas)
{
    ResultadoProcessamentoContagem result;
    if (!lanc.Carregar(company, branch, number)) {
        result.erro = true;
        result.mensagem = lanc.lastError;
        return result;
    }
    const QDate entry = lanc.movementDate().date();
    const bool fiscal = lanc.stockType == TipoEstoqueTransAvulsa::Fiscal ||
                        lanc.stockType == TipoEstoqueTransAvulsa::Ambos;
    int closing = 1;
    // Only a retroactive fiscal count dated on the last day of a past month gets this question,
    // for example 31/03 but not 30/03. In the other cases the value 1 goes to the processing, and
    // an answer of 0 is passed on as it is.
    if (lanc.retroactive() && fiscal && entry.day() == entry.daysInMonth() && !lanc.currentMonth())
        closing = perguntas.aplicacaoFechamento();
    // A current or non-retroactive count changes the balance without a question. For a retroactive
    // one the clerk chooses, and choosing to change today's balance needs a second confirmation.
    if (lanc.currentMonth() || !lanc.retroactive()) {
        lanc.keepCurrentBalance = false;
    } else if (!perguntas.contabilizaSaldoAtual()) {
        lanc.keepCurrentBalance = true;
    } else {
        lanc.keepCurrentBalance = false;
        if (!perguntas.confirma(userName +
                                QStringLiteral(", a contagem atual alterará o saldo atual dos "
                                               "produtos contidos nela.\r\rDeseja prosseguir com "
                                               "a operação?"))) {
            // A cancel leaves erro false, so the caller can show the text as information.
            // ProcessarEstoque has not been called yet.
            result.mensagem = QStringLiteral("OPERAÇÃO CANCELADA!");
            return result;
        }
    }
    if (!lanc.ProcessarEstoque(closing)) {
        result.erro = true;
        result.mensagem = lanc.lastError;
        return result;
    }
    result.processado = true;
    return result;
}

} // namespace tarvo::stock
