// Processing of a manual stock transaction (counts): phase one computes every item's movements
// from the balances at the transaction's date and stores them; phase two posts them through the
// stock procedure, applies the average-cost closing, marks the transaction processed and, for a
// past count that must not change today's balance, adds the counter-transaction. Each phase is
// one database transaction (joined when the caller already has one open on the connection).

#include "stock/manual_transaction.h"

#include "framework/core/errors.h"
#include "framework/core/process_loader.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/transaction.h"
#include "stock/stock_balance_routines.h"
#include "stock/stock_routines.h"
#include "stock/stock_rules.h"

#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::stock {

namespace {

QString errorText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

QString userNickname()
{
    return db::currentNickname();
}

QString methodError(const QString &method, const QString &error)
{
    return QStringLiteral("Erro ao executar o método \"%1\"\r\n\r\nErro: %2").arg(method, error);
}

bool movesPhysical(TipoEstoqueTransAvulsa type)
{
    return type == TipoEstoqueTransAvulsa::Fisico || type == TipoEstoqueTransAvulsa::Ambos;
}

bool movesFiscal(TipoEstoqueTransAvulsa type)
{
    return type == TipoEstoqueTransAvulsa::Fiscal || type == TipoEstoqueTransAvulsa::Ambos;
}

bool isSet(const TRyTransAvulsaEstoqueMovimento &movement)
{
    return movement.tipo != TipoMovimentoTransAvulsa::Nenhum;
}

QString monthText(const QDate &day)
{
    return day.toString(QStringLiteral("MM/yyyy"));
}

// The wait window goes away however the phase ends.
class LoaderGuard {
public:
    LoaderGuard() = default;
    ~LoaderGuard() { TfrmRyProcessLoader::HideLoader(); }
    LoaderGuard(const LoaderGuard &) = delete;
    LoaderGuard &operator=(const LoaderGuard &) = delete;
};

// The row of the product whose stock moves: its master product when it has one.
const QString kStockedProduct = QStringLiteral(
    "COALESCE((SELECT NULLIF(M.PROD_MESTRE, 0) FROM CE_PRODUTOS M WHERE M.COD_EMP = ? AND "
    "M.COD_PROD = ?), ?)");

} // namespace

// --- Item calculation and posting.

bool TRyTransAvulsaEstoqueLancItem::ValidarParent()
{
    if (owner_)
        return true;
    lastError = QStringLiteral("O Item não possui um Lançamento válido vinculado a ele");
    return false;
}

bool TRyTransAvulsaEstoqueLancItem::TipoEstoqueDefinido()
{
    if (owner_->stockType != TipoEstoqueTransAvulsa::Indefinido)
        return true;
    lastError = QStringLiteral("O Tipo de Estoque do Lançamento não está definido");
    return false;
}

bool TRyTransAvulsaEstoqueLancItem::CalcularMovimentos()
{
    if (!ValidarParent() || !TipoEstoqueDefinido())
        return false;
    return CalcularMovimentoFisico() && CalcularMovimentoFiscal();
}

bool TRyTransAvulsaEstoqueLancItem::CalcularMovimentoFisico()
{
    if (!ValidarParent() || !TipoEstoqueDefinido())
        return false;
    return !movesPhysical(owner_->stockType) || calculateHalf(true);
}

bool TRyTransAvulsaEstoqueLancItem::CalcularMovimentoFiscal()
{
    if (!ValidarParent() || !TipoEstoqueDefinido())
        return false;
    return !movesFiscal(owner_->stockType) || calculateHalf(false);
}

bool TRyTransAvulsaEstoqueLancItem::calculateHalf(bool physicalHalf)
{
    try {
        QString error;
        const auto balance = owner_->balanceOf(product, error);
        if (!balance)
            throw Error(error);
        const double held = physicalHalf ? balance->physical : balance->fiscal;
        const double difference = ArredondaValor(quantity - held, 3);
        TRyTransAvulsaEstoqueMovimento &movement = physicalHalf ? physical : fiscal;
        movement.tipo =
            difference >= 0 ? TipoMovimentoTransAvulsa::Entrada : TipoMovimentoTransAvulsa::Saida;
        movement.quantidade = std::abs(difference);
        return true;
    } catch (const std::exception &e) {
        lastError = methodError(
            physicalHalf ? QStringLiteral("TRyTransAvulsaEstoqueLancItem.CalcularMovimentoFisico")
                         : QStringLiteral("TRyTransAvulsaEstoqueLancItem.CalcularMovimentoFiscal"),
            errorText(e));
        return false;
    }
}

void TRyTransAvulsaEstoqueLancItem::ProcessarEstoque()
{
    if (!owner_)
        throw Error(QStringLiteral("O Item não possui um Lançamento válido vinculado a ele"));
    TRyTransAvulsaEstoqueLanc &lanc = *owner_;
    const QString history =
        QStringLiteral("Transação Contagem: %1 %2").arg(lanc.number).arg(QString());
    QTime time;
    if (lanc.inverse_)
        time = QTime(0, 0);
    else if (lanc.retroactive_)
        time = QTime(23, 59, 59);
    else
        time = lanc.postingTime_;
    const bool retroactiveMark = lanc.inverse_ || (lanc.retroactive_ && lanc.keepCurrentBalance);

    const auto post = [&](const TRyTransAvulsaEstoqueMovimento &movement, const QString &kind,
                          const QString &label) {
        if (!isSet(movement))
            return;
        try {
            SP_ERP_ALTCE_PRODUTO_ESTOQUE(
                *lanc.db_,
                {.PCOD_EMP = lanc.company,
                 .PCOD_FIL = lanc.branch,
                 .PCOD_PROD = product,
                 .PUNID = unit,
                 .PTIPO_MOVTO = movement.tipo == TipoMovimentoTransAvulsa::Entrada
                                    ? QStringLiteral("E")
                                    : QStringLiteral("S"),
                 .PQTD_MOVTO = movement.quantidade,
                 .PHISTORICO = history,
                 .PUSUARIO = lanc.postingUser_,
                 .PTIPO_BAIXA = kind,
                 .PDATA_MOVIMENTO = lanc.movementDate_.date(),
                 .PHORA_MOVIMENTO = time,
                 .PCUSTO_PRODUTO = unitCost,
                 .PLANC_RETROATIVO = retroactiveMark ? QStringLiteral("S") : QStringLiteral("N")});
        } catch (const std::exception &e) {
            throw Error(label + errorText(e));
        }
    };
    post(physical, QStringLiteral("0"), QStringLiteral("[Movimento Fisico]"));
    post(fiscal, QStringLiteral("1"), QStringLiteral("[Movimento Fiscal]"));
}

// --- Balances.

QDate TRyTransAvulsaEstoqueLanc::balanceDate() const
{
    return retroactive_ ? movementDate_.date() : QDate();
}

void TRyTransAvulsaEstoqueLanc::readBalances()
{
    QList<int> products;
    products.reserve(items_.Count());
    for (int i = 0; i < items_.Count(); ++i)
        products << items_.Items(i).product;
    QHash<int, Balance> read;
    const auto balances =
        SaldosMovimentacoesProdutos(*db_, company, branch, products, balanceDate());
    for (auto it = balances.constBegin(); it != balances.constEnd(); ++it)
        read.insert(it.key(), {it->fisico, it->fiscal});
    balances_ = std::move(read);
}

std::optional<TRyTransAvulsaEstoqueLanc::Balance>
TRyTransAvulsaEstoqueLanc::balanceOf(int product, QString &error)
{
    std::optional<Balance> found;
    if (balances_) {
        const auto it = balances_->constFind(product);
        if (it != balances_->constEnd())
            found = *it;
    } else {
        const auto balances =
            SaldosMovimentacoesProdutos(*db_, company, branch, {product}, balanceDate());
        const auto it = balances.constFind(product);
        if (it != balances.constEnd())
            found = Balance{it->fisico, it->fiscal};
    }
    // Without the balance the movement would be wrong by whatever was guessed: stop instead.
    if (!found)
        error = QStringLiteral("Não foi encontrado o saldo de estoque do produto %1 na filial %2.")
                    .arg(product)
                    .arg(branch);
    return found;
}

// Today's balances of the moved products become those of the movement history up to today,
// for every item at once after all are posted.
void TRyTransAvulsaEstoqueLanc::lineUpTodayBalances()
{
    const QDate today = db::TRyDbTools::GetServerDate(*db_).date();
    QList<int> products;
    for (int i = 0; i < items_.Count(); ++i) {
        const TRyTransAvulsaEstoqueLancItem &item = items_.Items(i);
        if ((isSet(item.physical) || isSet(item.fiscal)) && !products.contains(item.product))
            products << item.product;
    }
    if (products.isEmpty())
        return;
    const auto branchBalances = SaldosMovimentacoesProdutos(*db_, company, branch, products, today);
    QSqlQuery setPhysical = db_->prepare(
        QStringLiteral("UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = ? WHERE COD_EMP = ? AND COD_FIL = ?"
                       " AND COD_PROD = ") +
        kStockedProduct);
    QSqlQuery setFiscal = db_->prepare(
        QStringLiteral("UPDATE CE_ESTOQUEFILIAL SET EST_FISCAL = ? WHERE COD_EMP = ? AND "
                       "COD_FIL = ? AND COD_PROD = ") +
        kStockedProduct);
    QSet<int> done;
    for (int i = 0; i < items_.Count(); ++i) {
        const TRyTransAvulsaEstoqueLancItem &item = items_.Items(i);
        if (done.contains(item.product))
            continue;
        done.insert(item.product);
        const SaldoMovimentacoes balance = branchBalances.value(item.product);
        const QVariantList key{company, branch, company, item.product, item.product};
        if (isSet(item.physical)) {
            db_->execPrepared(setPhysical, QVariantList{balance.fisico} + key);
            setPhysical.finish();
        }
        if (isSet(item.fiscal)) {
            db_->execPrepared(setFiscal, QVariantList{balance.fiscal} + key);
            setFiscal.finish();
        }
    }

    const bool perBranch =
        db_->scalar(QStringLiteral("SELECT HAB_ESTOQPORFILIAL FROM CE_PARAMETRO"))
            .toString()
            .trimmed()
            .toUpper() == QLatin1String("S");
    QHash<int, SaldoMovimentacoes> totals;
    if (perBranch) {
        for (int product : products) {
            QSqlQuery q = db_->exec(
                QStringLiteral("SELECT COALESCE(SUM(COALESCE(ESTOQUE, 0)), 0), "
                               "COALESCE(SUM(COALESCE(EST_FISCAL, 0)), 0) FROM CE_ESTOQUEFILIAL "
                               "WHERE COD_EMP = ? AND COD_PROD = ") +
                    kStockedProduct,
                {company, company, product, product});
            if (q.next())
                totals.insert(product, {q.value(0).toDouble(), q.value(1).toDouble()});
        }
    } else {
        totals = SaldosMovimentacoesProdutos(*db_, company, std::nullopt, products, today);
    }
    const bool physicalTotal = movesPhysical(stockType);
    const bool fiscalTotal = movesFiscal(stockType);
    if (!physicalTotal && !fiscalTotal)
        return;
    QStringList sets;
    if (physicalTotal)
        sets << QStringLiteral("ESTOQUE = ?");
    if (fiscalTotal)
        sets << QStringLiteral("EST_FISCAL = ?");
    QSqlQuery setTotals = db_->prepare(QStringLiteral("UPDATE CE_PRODUTOS SET %1 WHERE COD_EMP = ?"
                                                      " AND COD_PROD = ")
                                           .arg(sets.join(QStringLiteral(", "))) +
                                       kStockedProduct);
    for (int product : products) {
        const SaldoMovimentacoes total = totals.value(product);
        QVariantList values;
        if (physicalTotal)
            values << total.fisico;
        if (fiscalTotal)
            values << total.fiscal;
        values << company << company << product << product;
        db_->execPrepared(setTotals, values);
        setTotals.finish();
    }
}

// --- Controls of the transaction.

void TRyTransAvulsaEstoqueLanc::applyClosing()
{
    if (processingClosing_ != 2 && processingClosing_ != 3)
        return;
    const QDate first(movementDate_.date().year(), movementDate_.date().month(), 1);
    const QString month = monthText(first);
    QSet<int> present;
    {
        QSqlQuery q = db_->exec(QStringLiteral("SELECT COD_PROD FROM NF_FECHTO_ESTOQUE WHERE "
                                               "COD_EMP = ? AND COD_FIL = ? AND MES_ANO = ? "
                                               "ORDER BY COD_PROD"),
                                {company, branch, month});
        while (q.next())
            present.insert(q.value(0).toInt());
    }

    for (int i = 0; i < items_.Count(); ++i) {
        const int product = items_.Items(i).product;
        if (present.contains(product))
            continue;
        const QString message = SP_ERP_PROCESSACUSTOMEDIOPRODUTOS(
                                    *db_, {.PCOD_EMP = company,
                                           .PCOD_FIL = branch,
                                           .PCOD_PROD = product,
                                           .PMESANOULTFECHTO = monthText(first.addMonths(-1)),
                                           .PDT_INICIAL = first,
                                           .PDT_FINAL = first.addMonths(1).addDays(-1),
                                           .PMESANOFECHTOATUAL = month,
                                           .PUSUARIO = postingUser_,
                                           .PINC_VARCALC_ST = QStringLiteral("S"),
                                           .PINC_VARCALC_IPI = QStringLiteral("S"),
                                           .PINC_VARCALC_PISCOF = QStringLiteral("S"),
                                           .PINC_VARCALC_ICMS = QStringLiteral("S")})
                                    .PMSG_ERRO;
        if (!message.trimmed().isEmpty())
            throw Error(message);
        present.insert(product);
    }

    QSqlQuery update = db_->prepare(QStringLiteral(
        "UPDATE NF_FECHTO_ESTOQUE SET SALDO_QTD = ?, CUSTO_MEDIO = ?, SALDO_VALOR = ?, "
        "TOTAL_ENTRADAS_QTD = COALESCE(TOTAL_ENTRADAS_QTD, 0) + ?, "
        "TOTAL_ENTRADAS_VALOR = COALESCE(TOTAL_ENTRADAS_VALOR, 0) + ?, "
        "TOTAL_SAIDAS_QTD = COALESCE(TOTAL_SAIDAS_QTD, 0) + ?, "
        "TOTAL_SAIDAS_VALOR = COALESCE(TOTAL_SAIDAS_VALOR, 0) + ? "
        "WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ? AND MES_ANO = ?"));
    QSet<int> counted;
    for (int i = 0; i < items_.Count(); ++i) {
        const TRyTransAvulsaEstoqueLancItem &item = items_.Items(i);
        counted.insert(item.product);
        const bool entry = item.fiscal.tipo == TipoMovimentoTransAvulsa::Entrada;
        const bool exit = item.fiscal.tipo == TipoMovimentoTransAvulsa::Saida;
        const double moved = item.fiscal.quantidade;
        const double movedValue = ArredondaValor(moved * item.unitCost, 2);
        db_->execPrepared(
            update, {item.quantity, item.unitCost, ArredondaValor(item.quantity * item.unitCost, 2),
                     entry ? moved : 0.0, entry ? movedValue : 0.0, exit ? moved : 0.0,
                     exit ? movedValue : 0.0, company, branch, item.product, month});
        update.finish();
    }

    if (processingClosing_ == 3) {
        QSqlQuery remove = db_->prepare(QStringLiteral("DELETE FROM NF_FECHTO_ESTOQUE WHERE COD_EMP"
                                                       " = ? AND COD_FIL = ? AND MES_ANO = ? AND "
                                                       "COD_PROD = ?"));
        for (int product : std::as_const(present)) {
            if (counted.contains(product))
                continue;
            db_->execPrepared(remove, {company, branch, month, product});
            remove.finish();
        }
    }
}

// Two workstations may process one count at once: the second waits here for the first and
// then finds it processed, before it posts any stock.
void TRyTransAvulsaEstoqueLanc::lockUnprocessedHeader()
{
    QSqlQuery q = db::lockRows(*db_,
                               QStringLiteral("SELECT CE_STATUS FROM CE_TRANSACAO_AVULSA WHERE "
                                              "COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
                               {company, branch, number});
    if (q.next() && q.value(0).toString().trimmed() != QLatin1String("0"))
        throw Error(QStringLiteral("A transação já foi processada por outro usuário."));
}

void TRyTransAvulsaEstoqueLanc::markProcessed()
{
    QSqlQuery q = db_->exec(
        QStringLiteral("UPDATE CE_TRANSACAO_AVULSA SET DT_PROCESSO = ?, "
                       "RESPONSAVEL = ?, CE_STATUS = '1', TIPO_FECHTO = ? "
                       "WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND CE_STATUS = '0'"),
        {db_->serverDateTime(), postingUser_, processingClosing_ - 1, company, branch, number});
    if (q.numRowsAffected() != 1)
        throw Error(QStringLiteral("Não foi possível localizar um Lançamento com os dados "
                                   "informados.\r\n\r\nCod. Empresa: %1\r\nCod. Filial: %2\r\n"
                                   "Cod. Lançamento: %3")
                        .arg(company)
                        .arg(branch)
                        .arg(number));
}

void TRyTransAvulsaEstoqueLanc::closeAverageCostMonth()
{
    if (!retroactive_ || !movesFiscal(stockType))
        return;
    db_->exec(QStringLiteral("UPDATE NF_FECHTO_CUSTOMEDIO SET STATUS_FECHADO = 'Fechado' WHERE "
                             "COD_EMP = ? AND COD_DIV = ? AND MES = ? AND ANO = ?"),
              {company, branch, movementDate_.date().month(), movementDate_.date().year()});
}

// --- Processing.

bool TRyTransAvulsaEstoqueLanc::ProcessarEstoque(int closing)
{
    if (status != StatusTransAvulsa::Cadastrado) {
        lastError = QStringLiteral("Não é possível processar estoque, o Status do Lançamento é "
                                   "diferente de Cadastrado");
        return false;
    }
    if (inverse_) {
        closing = 1;
    } else {
        // 0 is the closing question left without an answer: nothing may be processed on a
        // guess about the average-cost closing.
        if (closing < 1 || closing > 3) {
            lastError = QStringLiteral("Processamento cancelado: a aplicação no Fechamento do "
                                       "Custo Médio não foi escolhida.");
            return false;
        }
        if (retroactive_ && !currentMonth_)
            setMovementDate(movementDate_);
    }
    processingClosing_ = closing;
    postingUser_ = userNickname();
    const QString suffix = inverse_ ? QStringLiteral(" (Transação inversa).") : QString();

    // Phase one: the movements, stored in the items.
    try {
        db::Transaction tx(*db_);
        // The stored movements of a count another workstation processed must stay its own.
        lockUnprocessedHeader();
        LoaderGuard loader;
        TfrmRyProcessLoader::ShowLoader(
            QStringLiteral("Calculando movimentação dos itens") + suffix, items_.Count() - 1);
        // The counter-transaction's movements are its source's, swapped.
        if (!inverse_) {
            // Every balance at once: the items' products at the transaction's date.
            readBalances();
            for (int i = 0; i < items_.Count(); ++i) {
                TRyTransAvulsaEstoqueLancItem &item = items_.Items(i);
                TfrmRyProcessLoader::StepProgress(1);
                if (!item.CalcularMovimentos())
                    throw Error(item.lastError);
            }
        }
        storeItems();
        balances_.reset();
        TfrmRyProcessLoader::HideLoader();
        tx.commit();
    } catch (const std::exception &e) {
        balances_.reset();
        lastError = QStringLiteral("Erro durante o cálculo das quantidades de movimentação\r\n\r\n"
                                   "Erro:") +
                    errorText(e);
        return false;
    }

    // Phase two: postings, closing, processed mark and counter-transaction, all or nothing.
    bool headerReloaded = false;
    bool ownsTransaction = false;
    try {
        db::Transaction tx(*db_);
        ownsTransaction = tx.ownsTransaction();
        lockUnprocessedHeader();
        {
            LoaderGuard loader;
            TfrmRyProcessLoader::ShowLoader(
                QStringLiteral("Processando movimentação dos itens") + suffix, items_.Count() - 1);
            postingTime_ = db_->serverDateTime().time();
            QList<int> products;
            for (int i = 0; i < items_.Count(); ++i)
                products << items_.Items(i).product;
            lockStockRows(*db_, company, products);
            for (int i = 0; i < items_.Count(); ++i) {
                TRyTransAvulsaEstoqueLancItem &item = items_.Items(i);
                if (!inverse_)
                    TfrmRyProcessLoader::StepProgress(1);
                try {
                    item.ProcessarEstoque();
                } catch (const std::exception &e) {
                    throw Error(QStringLiteral("Erro ao processar o estoque do item:\r\n%1-%2\r\n"
                                               "Mensagem: %3")
                                    .arg(item.product)
                                    .arg(item.description, errorText(e)));
                }
            }
            if (retroactive_ && !keepCurrentBalance)
                lineUpTodayBalances();

            TfrmRyProcessLoader::ShowLoader(
                QStringLiteral("Processando controles da transação") + suffix, 0);
            applyClosing();
            markProcessed();
            if (!inverse_)
                closeAverageCostMonth();
        }
        if (!inverse_ && retroactive_ && keepCurrentBalance)
            CriarTransacaoInversa();
        loadHeader(company, branch, number);
        headerReloaded = true;
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        lastError = QStringLiteral("Erro ao processar o estoque do lançamento: %1:\r\n\r\n%2")
                        .arg(number)
                        .arg(errorText(e));
    }
    // A commit that failed after the header was read again: the rolled-back row is the truth.
    if (headerReloaded && ownsTransaction) {
        try {
            loadHeader(company, branch, number);
        } catch (const std::exception &e) {
            lastError += QStringLiteral("\r\n") + errorText(e);
        }
    }
    return false;
}

void TRyTransAvulsaEstoqueLanc::CriarTransacaoInversa()
{
    try {
        std::unique_ptr<TRyTransAvulsaEstoqueLanc> copy = CreateCopia(*this);
        copy->inverse_ = true;
        copy->number = ProximoCodigoTransacaoAvulsa(*db_, company);
        for (int i = 0; i < copy->items_.Count(); ++i) {
            TRyTransAvulsaEstoqueLancItem &item = copy->items_.Items(i);
            for (TRyTransAvulsaEstoqueMovimento *movement : {&item.physical, &item.fiscal}) {
                if (movement->tipo == TipoMovimentoTransAvulsa::Entrada)
                    movement->tipo = TipoMovimentoTransAvulsa::Saida;
                else if (movement->tipo == TipoMovimentoTransAvulsa::Saida)
                    movement->tipo = TipoMovimentoTransAvulsa::Entrada;
            }
        }
        copy->remark =
            QStringLiteral("[Automática] Contrapartida à Transação ") + QString::number(number);
        copy->setMovementDate(movementDate_.addDays(1));
        copy->change = {};
        if (!copy->Gravar())
            throw Error(copy->lastError);
        if (!copy->Carregar(company, branch, copy->number))
            throw Error(copy->lastError);
        if (!copy->ProcessarEstoque(1))
            throw Error(copy->lastError);
    } catch (const std::exception &e) {
        throw Error(methodError(QStringLiteral("TRyTransAvulsaEstoqueLanc.CriarTransacaoInversa"),
                                errorText(e)));
    }
}

} // namespace tarvo::stock
