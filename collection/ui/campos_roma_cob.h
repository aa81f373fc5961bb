#pragma once

// What the collection route receipt windows share on screen: their plain fields, the amounts and
// short dates they show and read, the branch and type lists chosen by code, the payment-form
// list, and the boleto check of the instalment being received.

#include "receivables/servicos_romaneio.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QAction;
class QDialog;
class QGroupBox;
class QToolBar;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo::db {
class Database;
}
namespace tarvo::treasury {
struct ChequeDigitado;
}

namespace tarvo::collection {

QLineEdit *caixaRomaCob(const QString &nome, QWidget *parent, bool somenteLeitura = false);
// The title key the route item, event and batch windows type: branch, document type, number,
// instalment and series, and the customer shown for it.
struct CamposTituloRomaCob {
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbTipo = nullptr;
    QLineEdit *edtNumPed = nullptr;
    QLineEdit *edtPar = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtCli = nullptr;
};
CamposTituloRomaCob criaCamposTituloRomaCob(QWidget *janela);
// The payment group of the batch receipt windows (the collection route's and the delivery
// load's): "Forma de Pagamento" with the documents' total, the amount received, the payment
// form, date and CMC7, the cheque button, the add, new and delete buttons and the total
// received. The payments grid is each window's own.
struct PagamentosRomaCob {
    QGroupBox *grupo = nullptr;
    QLineEdit *edtVlrTotDoc = nullptr;
    QLineEdit *dbeVlrRec = nullptr;
    QComboBox *dblcboxFormaPagto = nullptr;
    QLineEdit *dbeDatPagto = nullptr;
    QLineEdit *dbeCmc7 = nullptr;
    QPushButton *btnCadChq = nullptr;
    QPushButton *btnAdicionarFpg = nullptr;
    QPushButton *btnNovaFpg = nullptr;
    QPushButton *btnExcluir = nullptr;
    QLineEdit *edtVlrTotRec = nullptr;
};
PagamentosRomaCob criaPagamentosRomaCob(QWidget *janela);
// Lays the group out: the fields three to a line, the cheque button beside the CMC7, the grid,
// then the buttons and the total received.
void dispoePagamentosRomaCob(const PagamentosRomaCob &p, QWidget *gradePagamentos);
// Empties the payment line, forgets its cheque and closes the CMC7 and the cheque button.
void limpaPagamentoRomaCob(const PagamentosRomaCob &p, receivables::PagamentoRecebimento &cheque);
// The payment form was left: a cheque form opens the CMC7 and the cheque button, the focus on
// the CMC7.
void formaPagamentoEscolhidaRomaCob(db::Database &db, const PagamentosRomaCob &p);
// The payment line typed over its cheque: the form, the amount and the payment date (the
// window numbers it and dates its movement). No line when no amount is typed and none is
// required, or after the message naming the first field missing, which takes the focus
// (`recusado`).
struct PagamentoDigitadoRomaCob {
    bool recusado = false;
    std::optional<receivables::PagamentoRecebimento> linha;
};
PagamentoDigitadoRomaCob lePagamentoDigitadoRomaCob(const PagamentosRomaCob &p,
                                                    const receivables::PagamentoRecebimento &cheque,
                                                    bool exigeValor);
// An information message of the route windows.
void informaRomaCob(const QString &mensagem);
QPushButton *botaoRomaCob(const QString &nome, const QString &texto, QWidget *parent);
// An amount typed in a field; an empty or unreadable field is zero.
double valorDigitado(const QString &texto);
QString dinheiroRomaCob(double v); // "#,##0.00"
// "dd/mm/yy" as the date fields show it; an empty or impossible text is no date.
QDate dataCurta(const QString &texto);
QString textoDataCurta(const QDate &d);
// Position of a branch (by its code, the entry's first three characters) or of a document type
// in its list; 0 when absent.
int indiceFilialRomaCob(const QComboBox *filiais, int codigo);
int indiceTipoDoctoRomaCob(const QComboBox *tipos, const QString &tipo);
// The company's branches (without "all") and document types, each set to its first entry.
void preencheFiliaisETipos(db::Database &db, QComboBox *filiais, QComboBox *tipos);
// The series of the type: the branch's invoice series for "NF", "0" otherwise.
QString serieDoTipoRomaCob(db::Database &db, const QComboBox *filiais, const QComboBox *tipos);
// The company's payment forms by description, an empty entry first; the item data is COD_FPG.
void preencheFormasPagamento(db::Database &db, QComboBox *formas);
bool formaPagamentoCheque(db::Database &db, const QVariant &codFpg);
// The instalment has a boleto: the user was told (and may have cancelled it); true stops.
bool boletoImpedeRecebimento(db::Database &db, const receivables::TituloRomaneio &t);

// The company's sellers by name (NOME shown, COD_VEND the item data), an empty entry first.
void preencheVendedoresRomaCob(db::Database &db, QComboBox *vendedores);
// Selects the seller (the empty entry for none) / the chosen seller, null for none.
void selecionaVendedorRomaCob(QComboBox *vendedores, const QVariant &codVend);
QVariant vendedorEscolhidoRomaCob(const QComboBox *vendedores);
// "dd/mm/yyyy hh:mm" as the route's date-time fields show and read it; the time may be left
// out (00:00). An empty or impossible text is no date.
QDateTime dataHoraDigitada(const QString &texto);
QString textoDataHora(const QDateTime &d);

// A window action with its shortcut (none when `tecla` is empty), on the bar when given.
QAction *acaoRomaCob(QToolBar *barra, const QString &nome, const QString &texto,
                     const QString &tecla, QWidget *janela);
// The wait cursor over a step, restored also when it fails.
struct CursorEsperaRomaCob {
    CursorEsperaRomaCob();
    ~CursorEsperaRomaCob();
    CursorEsperaRomaCob(const CursorEsperaRomaCob &) = delete;
    CursorEsperaRomaCob &operator=(const CursorEsperaRomaCob &) = delete;
};

// The payment line's cheque, shared by the event and batch receipt windows. The CMC7 typed in
// `edit` is checked and split into the cheque (false keeps the focus there; nothing is checked
// while the clerk is cancelling). A cheque typed in the cheque dialog becomes the line's cheque
// and its CMC7 key (false when the dialog was left without a bank).
bool LeCMC7Pagamento(QLineEdit &edit, const QWidget &cancelar,
                     receivables::PagamentoRecebimento &cheque);
bool AplicaChequeDigitado(const treasury::ChequeDigitado &digitado,
                          receivables::PagamentoRecebimento &cheque);

// The open-titles picker in mode `tag` (2 route items, 4 collection events) over `janela`: the
// one title chosen, if any. Says so when the picker is not available.
std::optional<receivables::TituloRomaneio> EscolheTituloAbertoRomaCob(QWidget *janela, int tag);

// Shows a dialog of the route windows modally; tests replace how (null: exec()).
int executaModalRomaCob(QDialog &dialogo);
void defineExecucaoModalRomaCob(std::function<int(QDialog &)> executa);

} // namespace tarvo::collection
