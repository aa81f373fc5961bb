#pragma once

// ":: Assistente de Inclusão ::", the batch receipt's wizard: the load's receivable instalments
// that may still be received in a batch (no receipt row of their title in any load, no boleto),
// ticked one by one or all at once and handed to the batch receipt with "&Incluir".

#include "logistics/titulos_lote_romaneio.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRecRomaLote_Assist : public QDialog {
    Q_OBJECT
public:
    TfrmRecRomaLote_Assist(db::Database &db, int romId, QWidget *parent = nullptr);

    static QString Caption(); // ":: Assistente de Inclusão ::"

    // Ticks or unticks a row ("S" ↔ "N") and updates the mark-all button.
    void AlternaMarca(int linha);
    // "&Marcar Todos" / "&Desmarcar Todos".
    void btnMarcarClick();
    // "&Incluir": the ticked rows are handed over and the wizard closes.
    void btnIncluirClick();
    // What "&Incluir" handed over (empty when nothing was ticked or it was closed).
    const QList<ParcelaAssistente> &Escolhidas() const { return escolhidas_; }
    const QList<ParcelaAssistente> &parcelas() const { return parcelas_; }

    QTableWidget *dbgParcelas = nullptr;
    QPushButton *btnMarcar = nullptr, *btnIncluir = nullptr, *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostra();
    void atualizaBotao();

    db::Database &db_;
    QList<ParcelaAssistente> parcelas_;
    QList<ParcelaAssistente> escolhidas_;
};

} // namespace tarvo::logistics
