#pragma once

// ":: Demonstração de Resultados ::": the filters of the twelve-month income statement and its
// print.

#include "treasury/relatorio_demonstracao.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmRelDemoResult : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelDemoResult(QWidget *parent = nullptr);
    explicit TfrmRelDemoResult(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Demonstração de Resultados ::"

    void FormShow();
    // Checks, computes as a job and shows the preview; false when it stopped.
    bool BitBtn1Click();
    // The filters as the window holds them.
    FiltroDemonstracao Filtro() const;
    const Demonstracao &UltimaDemonstracao() const { return demonstracao_; }

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxCentroCusto = nullptr;
    TRyCheckCombo *cxckhbxSupervisorVendas = nullptr;
    QButtonGroup *wwrdgTipoData = nullptr;
    QButtonGroup *wwrdgVisualizacao = nullptr;
    QButtonGroup *wwrdgFonteColDesc = nullptr;
    QCheckBox *ckbContasComGrupos = nullptr;
    QCheckBox *chkCusto = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QStatusBar *stbCtDesp = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QButtonGroup *grupo(const QString &titulo, const QStringList &opcoes, QWidget *pai);
    QString listaTexto(const TRyCheckCombo *combo) const;

    db::Database &db_;
    Demonstracao demonstracao_;
    bool mostrado_ = false;
};

} // namespace tarvo::treasury
