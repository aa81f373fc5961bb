#pragma once

// ":: Titulos Baixados do Romaneio ::": the instalments of a delivery load or a collection route
// that are already settled, shown by the automatic settlement's "Exibir Títulos Baixados do
// Romaneio". Read-only; no row can be deleted.

#include "receivables/baixa_automatica.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tarvo::receivables {

class TfrmCons_Baixado_Romaneio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCons_Baixado_Romaneio(QWidget *parent = nullptr);
    static QString Caption(); // ":: Titulos Baixados do Romaneio ::"

    // Fills the list (cdsCons_Baixado_Roma): one row per settled instalment, "Título já baixado".
    void Preenche(const QList<TituloViagem> &titulos);
    // Fills, shows modally and frees the list.
    static void Exibe(QWidget *parent, const QList<TituloViagem> &titulos);
    // How the list is shown; tests replace it (null: modally).
    static void setExibidor(std::function<void(TfrmCons_Baixado_Romaneio &)> exibidor);

    QTableWidget *DBGrid1 = nullptr;
    QPushButton *btnFechar = nullptr;
};

} // namespace tarvo::receivables
