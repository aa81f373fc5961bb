#pragma once

// "Seleciona CFO": the company's CFOPs by description; typing positions the list on the first
// description beginning with the text, Enter or a double click confirms (CFOSelecionado).

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TF_selcfo : public QDialog {
    Q_OBJECT
public:
    TF_selcfo(db::Database &db, int empresa, QWidget *parent = nullptr);

    void Confirma();
    void Posiciona(const QString &texto);

    bool CFOSelecionado = false;
    // The chosen row: COD_FISCAL and FORA_ESTADO.
    QString codFiscal() const;
    QString foraEstado() const;

    QLineEdit *edtDescricao = nullptr;
    QTableWidget *grdCfo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList foraEstado_;
};

} // namespace tarvo::invoicing
