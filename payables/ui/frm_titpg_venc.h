#pragma once

// ":: Titulos por Vencimento ::" and ":: Titulos por emissão ::": payable titles by due date
// and by issue date over the shared filter panel, with a position date usable only for the
// open titles.

#include <QDate>
#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tarvo::payables {

class Tdm_pagar;
class TFiltroTitulosPagar;

// What both windows share: the frame ("&Imprimir", "&Fechar", "Ajuda"; Esc closes, F1 help),
// the period, the three-choice group whose first choice alone allows the position date.
class TTitulosPagarPeriodo : public QWidget {
    Q_OBJECT
public:
    TTitulosPagarPeriodo(Tdm_pagar &dm, const QString &nome, const QString &titulo,
                         const QString &grupo, const QStringList &escolhas, bool comObservacao,
                         QWidget *parent);

    void FormShow();
    // The position date only with the first choice: otherwise unchecked and disabled.
    void escolhaClick();
    int Escolha() const;
    // The position date when "Utilizar" is checked.
    std::optional<QDate> DataBase() const;

    TFiltroTitulosPagar *filtros = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QGroupBox *grupoEscolha = nullptr;
    QList<QRadioButton *> escolhas;
    QCheckBox *chbxDataBase = nullptr;
    QDateEdit *wwdtpDataBase = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The period's order; false after its message.
    bool periodoValido(const QString &mensagem);
    Tdm_pagar &dm_;
    QWidget *extras_ = nullptr;
    QGroupBox *posicao = nullptr;

private:
    bool trocaNome_;
    bool mostrada_ = false;
};

class TR_titpg_venc : public TTitulosPagarPeriodo {
    Q_OBJECT
public:
    explicit TR_titpg_venc(QWidget *parent = nullptr);
    explicit TR_titpg_venc(Tdm_pagar &dm, QWidget *parent = nullptr);
    static QString Caption(); // ":: Titulos por Vencimento ::"
    bool btnImprimirClick();

    QGroupBox *wwrdgBoletos = nullptr;
    QList<QRadioButton *> boletos;
};

class TR_titpg_emissao : public TTitulosPagarPeriodo {
    Q_OBJECT
public:
    explicit TR_titpg_emissao(QWidget *parent = nullptr);
    explicit TR_titpg_emissao(Tdm_pagar &dm, QWidget *parent = nullptr);
    static QString Caption(); // ":: Titulos por emissão ::"
    bool BitBtn1Click();
};

// ":: Titulos por pagamento ::": analytic or synthetic, by creditor; an empty result prints an
// empty report.
class TR_titpg_pagto : public TTitulosPagarPeriodo {
    Q_OBJECT
public:
    explicit TR_titpg_pagto(QWidget *parent = nullptr);
    explicit TR_titpg_pagto(Tdm_pagar &dm, QWidget *parent = nullptr);
    static QString Caption(); // ":: Titulos por pagamento ::"
    bool BitBtn1Click();
};

} // namespace tarvo::payables
