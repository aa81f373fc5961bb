#pragma once

// ":: Titulos em atraso ::" and ":: Titulos por emissão ::": the receivable overdue and
// by-issue title prints (receivables/titulos_atraso_emissao.h), previewed.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// What both windows share: "&Imprimir", "Ajuda" (F1) and "&Fechar".
class TTitulosReceberImpressao : public QWidget {
    Q_OBJECT
public:
    TTitulosReceberImpressao(db::Database &db, const QString &nome, const QString &titulo,
                             QWidget *parent);

    QPushButton *BitBtn1 = nullptr; // "&Imprimir"
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    virtual void FormShow() = 0;
    virtual bool BitBtn1Click() = 0;
    // The bottom row of buttons under `corpo`'s filters.
    void botoes(class QVBoxLayout *corpo);

    db::Database &db_;
    bool fechaComEsc_ = false;

private:
    bool mostrada_ = false;
};

class TR_tit_atraso : public TTitulosReceberImpressao {
    Q_OBJECT
public:
    explicit TR_tit_atraso(QWidget *parent = nullptr);
    explicit TR_tit_atraso(db::Database &db, QWidget *parent = nullptr);
    ~TR_tit_atraso() override;
    static QString Caption(); // ":: Titulos em atraso ::"

    void FormShow() override;
    // Every activation refills the branch and seller combos on their first items.
    void FormActivate();
    void CheckBox1Click(); // "Seleciona vendedor"
    void CheckBox2Click(); // "Seleciona cliente"
    void EcliExit();
    bool ValidaFiltrosAtraso();
    bool BitBtn1Click() override;

    QComboBox *cbbFilial = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLineEdit *Ecli = nullptr;
    QLineEdit *Enome = nullptr;
    QLineEdit *edtSetor = nullptr;
    QComboBox *cbbTipoDoc = nullptr;
    QDateEdit *wwdtpBase = nullptr;

protected:
    void changeEvent(QEvent *event) override;
};

class TR_tit_emissao : public TTitulosReceberImpressao {
    Q_OBJECT
public:
    explicit TR_tit_emissao(QWidget *parent = nullptr);
    explicit TR_tit_emissao(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Titulos por emissão ::"

    void FormShow() override;
    // "Posição em" only for "Abertos".
    void wwrdgTitulosClick();
    bool BitBtn1Click() override;

    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbCidade = nullptr;
    QComboBox *cbbTipoDoc = nullptr;
    QGroupBox *wwrdgTitulos = nullptr;
    QCheckBox *chkPosicao = nullptr;
    QDateEdit *wwdtpPosicao = nullptr;
    QGroupBox *wwrdgRepresentante = nullptr;
};

} // namespace tarvo::receivables
