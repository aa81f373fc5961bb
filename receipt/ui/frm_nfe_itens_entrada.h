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

namespace tarvo::receipt {

class TfrmNFeItensEntrada : public QDialog {
    Q_OBJECT

public:
    TfrmNFeItensEntrada(NFeEntrada &recebimento, int indice, QWidget *parent = nullptr);

    AjusteItemEntrada &ajuste() { return ajuste_; }
    // Shows the adjustment's texts in every control.
    void mostra();

    QAction *actSalvar = nullptr, *actFechar = nullptr, *actAjuda = nullptr;
    QComboBox *cbbCSTIPI = nullptr, *cbbCSTIPIEnfDecla = nullptr, *cbbCSTPIS = nullptr,
              *cbbCSTCOFINS = nullptr, *cbbOrigMerc = nullptr;
    QLabel *lblAliqPautaIPI = nullptr, *lblBCQtdIPI = nullptr;
    QGroupBox *grbAjusteFiscal = nullptr;

private:
    struct Campo {
        QLineEdit *edit;
        QString AjusteItemEntrada::*texto;
        void (AjusteItemEntrada::*saida)();
    };
    struct Lista {
        QComboBox *combo;
        QString AjusteItemEntrada::*texto;
        bool (AjusteItemEntrada::*valida)();
    };
    QLineEdit *campo(QWidget *pai, const char *nome, QString AjusteItemEntrada::*texto,
                     void (AjusteItemEntrada::*saida)() = nullptr, bool editavel = true);
    QComboBox *lista(QWidget *pai, const char *nome, const QStringList &entradas,
                     QString AjusteItemEntrada::*texto, bool (AjusteItemEntrada::*valida)() = nullptr);
    void salva();

    AjusteItemEntrada ajuste_;
    QList<Campo> campos_;
    QList<Lista> listas_;
};

} // namespace tarvo::receipt
