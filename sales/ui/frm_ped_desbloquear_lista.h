#pragma once

// ":: Desbloquear preço abaixo da lista ::": the off-list release token a seller types when a
// kit price goes below what the price list allows. The release is granted when the token is
// the one of the customer's pending, unexpired release for the wizard's price list; otherwise
// "Senha Inválida" and the dialog closes with the flag cleared. Showing and Cancel clear the
// flag; the dialog writes nothing.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class Tfrm_Ped_Desbloquear_Lista : public QDialog {
    Q_OBJECT
public:
    // `liberado`: the kit wizard's value release flag.
    Tfrm_Ped_Desbloquear_Lista(db::Database &db, bool &liberado, QWidget *parent = nullptr);

    // The comparison record: the customer, the wizard's price list and the list of the
    // customer's pending release.
    void PreparaConferenciaSenha(int customer, const QString &priceList,
                                 const QString &releasePriceList);

    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lblMotivo = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QStatusBar *stbStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
    bool &liberado_;
    int customer_ = 0;
    QString priceList_;
    QString releasePriceList_;
};

} // namespace tarvo::sales
