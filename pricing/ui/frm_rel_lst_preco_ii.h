#pragma once

// Price list II: one price list printed with each product's list price beside its standard
// price, on screen or on the text printer. One window at a time.

#include <QString>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

class PainelListasPreco;

class TfrmRelLstPrecoII : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelLstPrecoII(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRelLstPrecoII() override;
    static TfrmRelLstPrecoII *instance();

    // Runs SP_ERP_LISTAPRECO2 and prints; false when nothing was printed.
    bool btnImpClick();

    PainelListasPreco *painel = nullptr;
    QCheckBox *ckbTodosProdutos = nullptr; // "Todos os produtos"
    QCheckBox *ckbMatricial = nullptr;     // "Utilizar Imp. Matricial"
    QSpinBox *spnCopias = nullptr;         // "Qtd. Cópias"
    QPushButton *btnImp = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    // Where the text print goes: the user's text-printer path.
    QString caminhoImpressora;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<int> gruposMarcados() const;

    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::pricing
