#pragma once

// The cheque register (TS_CHEQUE) and its links to the titles a cheque pays: the situation
// texts, the two forms of the CMC7 column, the bank kept as three digits, the cheque counter,
// the one reader of cheques, the link check, and the save and delete of a cheque. Every read and
// write is scoped to the company given; refusals are thrown as tarvo::Error with the clerk's
// message, never shown here.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// The customer-cheque list's text: "DISPONÍVEL", "UTILIZADO", "DEPOSITADO", "DEPÓSITO
// PROGRAMADO", "DEVOLVIDO" for "0"–"4", any other "INDEFINIDO".
QString DescricaoStatusCheque(const QString &status);
// The previous situation of a cheque carrying a movement's selection mark: "DISPONÍVEL",
// "DEPOSITADO", "PROGRAMADO", "DEVOLVIDO" for "6"–"9", empty otherwise.
QString DescricaoStatusAnterior(const QString &status);

// A value with "." is a typed key (bank.agency.account.number, whatever its length); without,
// a magnetic line.
enum class FormaCMC7 { Vazio, LinhaMagnetica, ChaveDigitada };
FormaCMC7 FormaDoCMC7(const QString &cmc7);

struct DadosBancariosCheque {
    QString banco; // three digits
    QString agencia;
    QString conta;
    QString numero;
};

// The bank as stored: digits only, at most three, with leading zeros ("1" → "001"); blank stays
// blank. Anything else throws "Código do banco inválido.".
QString BancoTresDigitos(const QString &banco);
// Bank, agency, account and number, each trimmed, joined by ".".
QString ChaveDigitadaCheque(const DadosBancariosCheque &d);
// A magnetic line split by position (SeparaCMC7): the bank in three digits, agency, account and
// number as read.
DadosBancariosCheque DadosDaLinhaMagnetica(const QString &linha);

// The company's next CHEQUE_ID (TPARAMETROS.CHEQUE_ID_CR), above every cheque of the company
// already registered; inside the caller's transaction. The settlements and the maintenance draw
// from it.
int ProximoChequeId(db::Database &db, int company);
// The counter as it stands, and the administrator's raise of it (returns the value it held).
int ValorContadorCheque(db::Database &db, int company);
int ElevaContadorCheque(db::Database &db, int company, int valor);

struct ChequeRegistro {
    int chequeId = 0; // 0: a new cheque
    int codEmp = 0;
    int codFil = 0;
    QString codBan, agencia, contaCorrente, numCheq;
    double valorCheq = 0;
    QDate dataPagto, dataMovto;
    QString status = QStringLiteral("0");
    QString obs, cmc7, nomeCheque, cpfCheque;
    QString emitido = QStringLiteral("N");
    QDateTime dtEmissao;
    QString usuarioEmissao;
    QDateTime dtBaixa;
    QString usuarioBaixa;
    QDate depData, dprData, devData;
    QVariant depCodCc, devAlinea;
};

struct VinculoChequeReceber {
    int codFil = 0;
    int tituloCr = 0;
    QString tipo, serie;
    int parcela = 0;
    QString nomeFantasia; // read only
};

struct VinculoChequePagar {
    int codFil = 0;
    int tituloCp = 0;
    QString tipo;
    int parcela = 0;
    QString flag;
    QString fornecedor; // the supplier's trade name, the expense account's, or "NAO DEFINIDO"
};

std::optional<ChequeRegistro> LeCheque(db::Database &db, int company, int chequeId);
QList<VinculoChequeReceber> VinculosReceberCheque(db::Database &db, int company, int chequeId);
QList<VinculoChequePagar> VinculosPagarCheque(db::Database &db, int company, int chequeId);

// The instalment the link names must exist in CR_PARCELAS by its whole key (company, branch,
// title, type, series, instalment); else "Titulo inválido".
void VerificaVinculoReceber(db::Database &db, int company, const VinculoChequeReceber &v);

// Saves the cheque and its receivable links in one transaction (run again on a lost race). A
// new cheque takes ProximoChequeId; an existing one is locked and must still be the company's.
// Links with title 0 are left out; each other is checked (VerificaVinculoReceber) and any link
// makes the cheque "1". The links replace those saved. Returns the cheque's id.
int GravaCheque(db::Database &db, ChequeRegistro cheque,
                const QList<VinculoChequeReceber> &vinculos);

// Deletes the company's cheque, locked first: not "0" "Cheque não disponível, exclusão não
// permitida"; a receivable link "Não é possível excluir este Cheque, pois está relacionado com um
// Título do Contas a Receber"; a payable link likewise "… Contas a Pagar".
void ExcluiCheque(db::Database &db, int company, int chequeId);

// A current account of the company (and of the branch, when given) with that bank (three
// digits), agency and account, each trimmed.
bool ExisteContaCorrente(db::Database &db, int company, const QString &banco,
                         const QString &agencia, const QString &conta,
                         std::optional<int> filial = std::nullopt);

// The one reader of cheques, always of one company. Each condition given narrows the list.
struct FiltroCheques {
    int company = 0;
    QDate dataIni, dataFim; // DATA_PAGTO, both inclusive, when both are valid
    QString numCheq, codBan, agencia, contaCorrente; // equal to the trimmed text
    QString nomeCliente; // the customer's trade name contains it (with the customer joined)
    int codCli = 0;      // cheques paying titles of that customer
    // The statuses listed; an empty list: those none of "0"–"4". Not given: any status.
    std::optional<QStringList> status;
    // One row per customer of the titles it pays, with the customer's trade name.
    bool comCliente = false;
    enum class Ordem { DataPagto, Banco, Agencia, ContaCorrente, NumCheque };
    Ordem ordem = Ordem::DataPagto;
};

struct ChequeLido {
    int chequeId = 0;
    int codFil = 0;
    QString codBan, agencia, contaCorrente, numCheq, cmc7, status, nome, cpf;
    double valor = 0;
    QDate dataPagto, dataMovto, dprData;
    QString nomeFantasia;
};

QList<ChequeLido> ConsultaCheques(db::Database &db, const FiltroCheques &filtro);

// A payment line of a payable settlement for a chosen cheque: the cheque's value, the payment
// form, the bank data joined by blanks, and the payment date: today once the good-for date is
// reached, else the good-for date.
struct LinhaPagamentoCheque {
    int chequeId = 0;
    int codFpg = 0;
    double valorPago = 0;
    QString cmc7;
    QDate dtPagto;
};
LinhaPagamentoCheque LinhaPagamentoDoCheque(const ChequeLido &cheque, int codFpg,
                                            const QDate &hoje);

} // namespace tarvo::treasury
