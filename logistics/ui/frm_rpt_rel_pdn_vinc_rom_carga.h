#pragma once

// ":: Pedidos s/ Romaneio de Carga ::": the invoiced orders of a branch and period that no
// delivery load carries, for all billing users or one, previewed in one of two layouts.

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmrptrelPDNVincRomCarga : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrptrelPDNVincRomCarga(QWidget *parent = nullptr);
    TfrmrptrelPDNVincRomCarga(db::Database &db, QWidget *parent);

    // The window became the active one: the branches again, the first chosen, users reset.
    void FormActivate();
    void bbProcUsuarioClick();
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *bbProcUsuario = nullptr;
    QComboBox *cbbUsuarioFat = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void reiniciaUsuarios();
    int filialEscolhida() const;

    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
