#pragma once

// The Selmi windows: ":: Selmi - Parâmetros ::", the company's movement-type lists on the
// maintenance template (alter only), and ":: Selmi - Geração ::", the file of a branch and
// period written through integrations/arquivo_selmi.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/frm_temp_new_form.h"

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::integrations {

class TfrmSelmiParam : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmSelmiParam(QWidget *parent = nullptr);
    ~TfrmSelmiParam() override;
    static QString Caption(); // ":: Selmi - Parâmetros ::"

    void FormShow() override;
    void actSalvarExecute();

    // Sale, bonus, sale return, bonus return.
    std::array<QLineEdit *, 4> dbeTipos{};

protected:
    void Pesquisar() override {}

private:
    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

class TfrmSelmiGeracao : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmSelmiGeracao(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Selmi - Geração ::"

    void actGerarExecute();

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    std::array<QLabel *, 4> lblTipos{};
    QAction *actGerar = nullptr;
    QProgressBar *pgbProgresso = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::integrations
