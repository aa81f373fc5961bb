#pragma once

// What the cheque dialogs share: reading a two-digit-year date edit, the period check of a
// search, the grid whose clicked title sorts it and turns red, and money as the lists show it.

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;
class QTableWidget;

namespace tarvo::treasury {

// A date edit's text with its mask taken out is blank.
bool DataEmBranco(const QLineEdit *edit);
// The edit's date; nullopt when blank or not a date.
std::optional<QDate> DataDoEdit(const QLineEdit *edit);

// The search period: one date without the other ("Informe a data inicial"/"Informe a data
// final", kind "I"), a text that is no date ("A data … é inválida."), a reversed period ("A data
// inicial é maior que a data final", kind "I"). Shows the message, focuses the edit and returns
// false; both blank passes when `ambasEmBranco` allows it.
bool ConsisteDataCheque(QLineEdit *ini, QLineEdit *fim, bool exigeAmbas);

// Whole-row selection, read only, titles given; a title click sorts by it and reddens it.
void PreparaGradeCheques(QTableWidget *grade, const QStringList &titulos);
// Reddens the title of that column, the others in the window's text colour.
void RealcaTituloGrade(QTableWidget *grade, int coluna);

QString ValorCheque(double valor); // "#,##0.00"

} // namespace tarvo::treasury
