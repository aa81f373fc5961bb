#pragma once

// Manual stock transactions ("transações avulsas") as objects: one header of
// CE_TRANSACAO_AVULSA with its CE_TRANSACAO_AVULSA_ITEM rows, loaded over the object's own
// connection, kept in memory and stored back or as a copy. Counts are processed through these
// objects (manual_transaction_processing.cpp): the movements each item needs to reach the
// counted quantity, their posting through the stock procedure, the average-cost closing and the
// counter-transaction that keeps today's balance when a past count should not change it.
//
// Every operation that answers false leaves its reason in lastError; nothing is shown here.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <QSqlQuery>

#include <memory>
#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

// The next transaction number (COD_LANC), over the whole table: entries, exits, counts and
// counter-transactions of every company share this one numbering, so items (which carry no
// branch) never mix two transactions and two companies' counts never share a number. The
// company is no longer part of it. Call it inside the transaction that stores the header: a
// rolled-back save gives its number back.
int ProximoCodigoTransacaoAvulsa(db::Database &db, int company);

enum class TipoTransAvulsa { Nenhum, Entrada, Saida, Contagem };
enum class TipoEstoqueTransAvulsa { Indefinido, Fisico, Fiscal, Ambos };
enum class StatusTransAvulsa { Indefinido, Cadastrado, Processado };
enum class TipoContagemColetor { NaoAplicavel, Nenhum, P, T };
enum class ModoOperInventario { Nenhum, S, D };
enum class ContagemEncerrada { Nenhum, Sim, Nao };
enum class TipoMovimentoTransAvulsa { Nenhum, Entrada, Saida };

// Who and when; an invalid date-time means none.
struct TRyTransAvulsaEstoqueDadosInteracao {
    QString usuario;
    QDateTime dataHora;
};

struct TRyTransAvulsaEstoqueLancItemMultiplicador {
    QString unidade;
    double fator = 0;
};

struct TRyTransAvulsaEstoqueMovimento {
    double quantidade = 0;
    TipoMovimentoTransAvulsa tipo = TipoMovimentoTransAvulsa::Nenhum;
};

class TRyTransAvulsaEstoqueLanc;

class TRyTransAvulsaEstoqueLancItem {
public:
    explicit TRyTransAvulsaEstoqueLancItem(TRyTransAvulsaEstoqueLanc *owner = nullptr);

    TRyTransAvulsaEstoqueLanc *owner() const { return owner_; }
    void setOwner(TRyTransAvulsaEstoqueLanc *owner) { owner_ = owner; }
    // The owner's keys; 0 without owner.
    int company() const;
    int branch() const;
    int number() const;

    // Inserts the item when its number is 0 (numbered after the transaction's last item; the
    // number is not kept), else updates its row. False with the reason in lastError.
    bool Gravar();

    // The movements that take the balance at the transaction's date to the counted quantity:
    // the physical one first, the fiscal one only when the physical one succeeded.
    bool CalcularMovimentos();
    bool CalcularMovimentoFisico();
    bool CalcularMovimentoFiscal();
    // Posts the item's movements through the stock procedure; throws Error.
    void ProcessarEstoque();

    int item = 0; // 0 until stored
    int product = 0;
    QString ean;
    QString description;
    double quantity = 0;
    QString unit;
    TRyTransAvulsaEstoqueLancItemMultiplicador conversion;
    TRyTransAvulsaEstoqueLancItemMultiplicador packing;
    TRyTransAvulsaEstoqueMovimento physical;
    TRyTransAvulsaEstoqueMovimento fiscal;
    double unitCost = 0;
    QString lastError;

private:
    friend class TRyTransAvulsaEstoqueLanc;
    bool ValidarParent();
    bool TipoEstoqueDefinido();
    bool calculateHalf(bool physicalHalf);
    // newNumber > 0 inserts the item under that number, 0 updates its stored row.
    bool store(int newNumber);

    TRyTransAvulsaEstoqueLanc *owner_ = nullptr;
};

// The items of a transaction; the list owns them.
class TRyTransAvulsaEstoqueLancItens {
public:
    TRyTransAvulsaEstoqueLancItem &Add(std::unique_ptr<TRyTransAvulsaEstoqueLancItem> item);
    int Count() const { return int(items_.size()); }
    TRyTransAvulsaEstoqueLancItem &Items(int index) const { return *items_.at(size_t(index)); }
    void Clear();

private:
    std::vector<std::unique_ptr<TRyTransAvulsaEstoqueLancItem>> items_;
};

class TRyTransAvulsaEstoqueLanc {
public:
    // Opens its own connection (TRyDbTools::NewConnection).
    static std::unique_ptr<TRyTransAvulsaEstoqueLanc> Create();
    // Works on the given connection, which it owns.
    explicit TRyTransAvulsaEstoqueLanc(std::unique_ptr<db::Database> connection);
    // Shares the source's connection (and so its open database transaction) and stored
    // procedure, then copies the source.
    static std::unique_ptr<TRyTransAvulsaEstoqueLanc>
    CreateCopia(TRyTransAvulsaEstoqueLanc &source);
    ~TRyTransAvulsaEstoqueLanc();
    TRyTransAvulsaEstoqueLanc(const TRyTransAvulsaEstoqueLanc &) = delete;
    TRyTransAvulsaEstoqueLanc &operator=(const TRyTransAvulsaEstoqueLanc &) = delete;

    // Everything but the inverse and keep-current-balance flags; the items become new items
    // (number 0) of this transaction.
    void Copiar(const TRyTransAvulsaEstoqueLanc &source);
    // Header and items, items read by company and number.
    bool Carregar(int company, int branch, int number);
    // Inserts the header as a new row and stores every item, all or nothing (it joins the
    // caller's database transaction when one is open).
    bool Gravar();

    // Processing (manual_transaction_processing.cpp). closingApplication: 1 leaves the
    // average-cost closing alone, 2 adds the counted products to it, 3 replaces it with them;
    // 0 (the question closed without a choice) cancels.
    bool ProcessarEstoque(int closingApplication);
    // Stores and processes the counter-transaction; throws Error.
    void CriarTransacaoInversa();

    // Whether an average-cost closing run of the branch for the date's month was executed on
    // or after the day before the date.
    static bool ExisteFechamentoEstoque(db::Database &db, int company, int branch,
                                        const QDate &date);
    // Whether the user holds the right "Nota Fiscal", menu 5, item 2 in the company.
    static bool UsuarioAlteraFechamento(db::Database &db, int company, int user);

    db::Database &connection() const { return *db_; }
    bool sharedConnection() const { return shared_; }
    bool inverse() const { return inverse_; }
    TRyTransAvulsaEstoqueLancItens &items() { return items_; }
    const TRyTransAvulsaEstoqueLancItens &items() const { return items_; }

    // The movement date; setting it re-evaluates retroactive and current month against the
    // server's date.
    const QDateTime &movementDate() const { return movementDate_; }
    void setMovementDate(const QDateTime &date);
    bool retroactive() const { return retroactive_; }
    bool currentMonth() const { return currentMonth_; }

    int company = 0;
    int branch = 0;
    int number = 0;
    TipoTransAvulsa kind = TipoTransAvulsa::Nenhum;
    TipoEstoqueTransAvulsa stockType = TipoEstoqueTransAvulsa::Ambos;
    QDateTime documentDate;
    QDateTime processDate; // invalid: not processed
    QString remark;
    StatusTransAvulsa status = StatusTransAvulsa::Cadastrado;
    TRyTransAvulsaEstoqueDadosInteracao creation;
    TRyTransAvulsaEstoqueDadosInteracao change;
    QString responsible;
    TipoContagemColetor handheldKind = TipoContagemColetor::Nenhum;
    QString inventoryNickname;
    ModoOperInventario appMode = ModoOperInventario::Nenhum;
    int appCycle = 0;
    ContagemEncerrada countingClosed = ContagemEncerrada::Nenhum;
    bool spreadsheetImport = false;
    int closingApplication = 0; // 0 not set, else TIPO_FECHTO + 1
    QString lastError;
    // For a retroactive transaction: true keeps today's balance (a counter-transaction undoes
    // the movements from the next day on), false lets today's balance follow the count.
    bool keepCurrentBalance = true;

private:
    friend class TRyTransAvulsaEstoqueLancItem;
    struct Shared {};
    TRyTransAvulsaEstoqueLanc(Shared, TRyTransAvulsaEstoqueLanc &source);
    void setDefaults();
    // Reads the header alone, as processing does again at its end; throws.
    void loadHeader(int company, int branch, int number);
    // The balances of the items' products at the date the calculation uses, read once per
    // processing; nullopt outside it (an item calculated alone reads its own).
    struct Balance {
        double physical = 0;
        double fiscal = 0;
    };
    std::optional<QHash<int, Balance>> balances_;
    std::optional<Balance> balanceOf(int product, QString &error);
    QDate balanceDate() const;
    void readBalances();
    void lineUpTodayBalances();
    void applyClosing();
    void lockUnprocessedHeader();
    void markProcessed();
    void closeAverageCostMonth();
    // Stores every item (new ones numbered after the transaction's last item, read once);
    // throws Error with the first failing item's text.
    void storeItems();
    int processingClosing_ = 0;
    QString postingUser_;
    QTime postingTime_;
    // The item statements, prepared once and reused by every item.
    QSqlQuery &preparedItemInsert();
    QSqlQuery &preparedItemUpdate();
    std::unique_ptr<QSqlQuery> itemInsert_;
    std::unique_ptr<QSqlQuery> itemUpdate_;

    std::unique_ptr<db::Database> ownConnection_;
    db::Database *db_ = nullptr;
    bool shared_ = false;
    bool inverse_ = false;
    TRyTransAvulsaEstoqueLancItens items_;
    QDateTime movementDate_;
    bool retroactive_ = false;
    bool currentMonth_ = false;
};

} // namespace tarvo::stock
