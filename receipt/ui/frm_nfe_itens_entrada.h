#pragma once

// TfrmNFeItensEntrada ":: Ajusta Itens NFe Entrada ::": the modal window over one received
// item's adjustment (receipt/entrada/ajuste_item_entrada.h). Each edit shows the adjustment's
// text and, when left, hands its text back and runs the exit; "Salvar" writes the item back
// and closes.

#include "receipt/entrada/ajuste_item_entrada.h"

#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvo::receipt {

class TfrmNFeItensEntrada : public QDialog {
    Q_OBJECT

public:
    TfrmNFeItensEntrada(NFeEntrada &recebimento, int indice, QWidget *parent = nullptr);
    ~TfrmNFeItensEntrada() override;

    AjusteItemEntrada &ajuste() { return ajuste_; }
    // Shows the adjustment's texts in every control.
    void mostra();

    QAction *actSalvar = nullptr, *actFechar = nullptr, *actAjuda = nullptr;
    QToolButton *sbtPesqForn = nullptr;
    QComboBox *cbbCSTIPI = nullptr, *cbbCSTIPIEnfDecla = nullptr, *cbbCSTPIS = nullptr,
              *cbbCSTCOFINS = nullptr, *cbbOrigMerc = nullptr;
    // Lookups: the key is each entry's data.
    QComboBox *dblckCST = nullptr, *dblckCSTEnfDecla = nullptr, *dblckCFOCodFiscalItens = nullptr,
              *dblckUnd = nullptr, *dblckUndOrig = nullptr;
    QLabel *lblAliqPautaIPI = nullptr, *lblBCQtdIPI = nullptr, *lblUndOrig = nullptr;
    QGroupBox *grbAjusteFiscal = nullptr, *grbOBSFiscais = nullptr;

private:
    enum class Saida { Nenhuma, Normaliza };
    struct Campo {
        QLineEdit *edit;
        QString AjusteItemEntrada::*texto;
    };
    struct Lista {
        QComboBox *combo;
        QString AjusteItemEntrada::*texto;
        bool chave; // the entry's data is the value, not its text
    };
    QLineEdit *campo(QWidget *pai, const char *nome, QString AjusteItemEntrada::*texto,
                     void (AjusteItemEntrada::*saida)() = nullptr, bool editavel = true,
                     Saida modo = Saida::Nenhuma);
    QComboBox *lista(QWidget *pai, const char *nome, const QStringList &entradas,
                     QString AjusteItemEntrada::*texto, bool (AjusteItemEntrada::*valida)() = nullptr);
    QComboBox *consulta(QWidget *pai, const char *nome,
                        const QList<std::pair<QString, QString>> &itens,
                        QString AjusteItemEntrada::*texto,
                        void (AjusteItemEntrada::*saida)() = nullptr);
    QWidget *montaProduto();
    QWidget *montaImpostos();
    QWidget *montaFCP();
    QWidget *montaGruposFiscais();
    void salva();
    void focaSugerido();
    int pesquisaProduto(bool tabelaPrecos);

    NFeEntrada &recebimento_;
    AjusteItemEntrada ajuste_;
    QList<Campo> campos_;
    QList<Lista> listas_;
    QList<QLineEdit *> camposST_;
};

} // namespace tarvo::receipt
