#pragma once

// What the collection route receipt windows share on screen: their plain fields, the amounts and
// short dates they show and read, the branch and type lists chosen by code, the payment-form
// list, and the boleto check of the instalment being received.

#include "receivables/servicos_romaneio.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

QLineEdit *caixaRomaCob(const QString &nome, QWidget *parent, bool somenteLeitura = false);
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

} // namespace tarvo::collection
