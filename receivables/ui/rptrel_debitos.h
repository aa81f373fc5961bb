#pragma once

// Three report windows of the receivables menu: ":: Curva ABC dos Devedores ::",
// ":: Romaneios em Aberto ::" and ":: Títulos por Pagamento :: ".

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The family's start: template period hidden, the unit's name in the status bar, FormShow on
// the first show, the company's database.
class RelatorioReceber : public TfrmTempRel {
    Q_OBJECT
public:
    RelatorioReceber(db::Database &db, const QString &objectName, const QString &caption,
                     const QString &unit, QWidget *parent);
    virtual void FormShow() = 0;

protected:
    void showEvent(QShowEvent *event) override;
    db::Database &db_;

private:
    QString unit_;
};

class TfrmCurvaABCDevedores : public RelatorioReceber {
    Q_OBJECT
public:
    explicit TfrmCurvaABCDevedores(QWidget *parent = nullptr);
    explicit TfrmCurvaABCDevedores(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QComboBox *cmbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QDateEdit *wwdtpIni = nullptr;
};

class TfrmrptrelRomEmAberto : public RelatorioReceber {
    Q_OBJECT
public:
    explicit TfrmrptrelRomEmAberto(QWidget *parent = nullptr);
    explicit TfrmrptrelRomEmAberto(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    QRadioButton *rdbCarga = nullptr;
    QRadioButton *rdbCobranca = nullptr;
    QRadioButton *rdbAmbos = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
};

class TrptrelTitPorPagto : public RelatorioReceber {
    Q_OBJECT
public:
    explicit TrptrelTitPorPagto(QWidget *parent = nullptr);
    explicit TrptrelTitPorPagto(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelTitPorPagto() override;
    static QString Caption();
    void FormShow() override;
    bool ValidaFiltros();
    bool actImprimirExecute() override;

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxVendedor = nullptr;
    QComboBox *cbbTipoDoc = nullptr;
    QGroupBox *wwrdgTipoImp = nullptr;
    QGroupBox *wwrdgBoleto = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
};

} // namespace tarvo::receivables
