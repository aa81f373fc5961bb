#pragma once

// The receivables history: deleted titles (CR_TITULO_EXC, CR_PARCELAS_EXC) and reversed
// settlements (CR_TITULO_CANC_BX and its detail tables), the routines that copy a title into
// the deleted history, and the searches of the two history windows.

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct ComandoHistorico {
    QString sql;
    QVariantList params;
};

// The number of the next deletion: the highest SEQ of the whole history plus one, drawn from
// a counter inside the caller's transaction so two workstations never share it.
int ProximaSeqTituloExc(db::Database &db);

// Cancelled titles: option 0 by title, 1 by the customer's trade name (both containing the text
// with `semelhanca`, else equal), 2 by the deletion date over the period; `todos` drops the
// filter. Always the company's rows, by date and title.
struct FiltroTitulosExc {
    int empresa = 0;
    int opcao = 0;
    QString texto;
    bool semelhanca = true;
    QDate inicio;
    QDate fim;
    bool todos = false;
};
ComandoHistorico PesquisaTitulosExc(const db::Database &db, const FiltroTitulosExc &filtro);
// The instalments of one deleted copy, with their boletos' SEUNUMERO.
ComandoHistorico ParcelasTituloExc(int empresa, int filial, int titulo, const QString &tipo,
                                   const QString &serie, int seq);

// Reversed settlements of the company whose title is dated in the period (both inclusive).
ComandoHistorico PesquisaEstornosBaixa(int empresa, const QDate &inicio, const QDate &fim);
// The reversal's instalments, instalment receipts and payments.
ComandoHistorico ParcelasEstornadas(int empresa, int idCancBx);
ComandoHistorico RecebimentosParcelasEstornados(int empresa, int idCancBx);
ComandoHistorico RecebimentosPagamentoEstornados(int empresa, int idCancBx);

// The deleted title PTITULO (company PCOD_EMP, branch PCOD_DIV, type PTIPO, series PSERIE)
// under its deletion number PSEQ, with the user PUSUARIO and the reason PMOTIVO.
struct SP_ERP_INSERE_TITULO_EXC_CR_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTITULO = 0;
    int PSEQ = 0;
    QString PTIPO;
    QString PSERIE;
    QString PUSUARIO;
    QString PMOTIVO;
};
// The title's row copied with its deletion number, user, the server's time and the reason.
void SP_ERP_INSERE_TITULO_EXC_CR(db::Database &db, const SP_ERP_INSERE_TITULO_EXC_CR_Args &args);

struct SP_ERP_INSERE_PARCELA_EXC_CR_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTITULO = 0;
    int PSEQ = 0;
    QString PTIPO;
    QString PSERIE;
};
// Every instalment of the title, under the same number.
void SP_ERP_INSERE_PARCELA_EXC_CR(db::Database &db, const SP_ERP_INSERE_PARCELA_EXC_CR_Args &args);

} // namespace tarvo::receivables
