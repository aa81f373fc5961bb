#pragma once

// ":: Equipe de Recebimento i|||ii|||i||i||| ::", the receiving window's second step: the crew
// that unloads the lot, added from the receiving staff still free and removed one by one, then
// "Avançar" to the unloading conference.

#include "framework/db/row_set.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmCodeBarEquipeReceb : public QWidget {
    Q_OBJECT
public:
    TfrmCodeBarEquipeReceb(db::Database &db, const QString &lote, int filial, QWidget *parent = nullptr);
    static QString Caption();

    QString Lote() const { return lote_; }
    int Filial() const { return filial_; }

    // Rebuilds the crew grid and the list of the staff still free.
    void Carrega();
    void Incluir();
    void RetirarDaEquipe();
    // "Descarregadores": the receiving staff register, centred.
    void Descarregadores();

    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtLote = nullptr;
    QLineEdit *edtCodEquipe = nullptr;
    QTableWidget *grdEquipe = nullptr;
    QListWidget *lstDisponiveis = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnRetirar = nullptr;
    QLabel *lblDescarregadores = nullptr;
    QPushButton *btnAvancar = nullptr;

Q_SIGNALS:
    void avancou(const QString &lote, int filial);

protected:
    bool event(QEvent *e) override;

private:
    db::Database &db_;
    QString lote_;
    int filial_ = 0;
    db::RowSet equipe_;
};

} // namespace tarvo::barcode
