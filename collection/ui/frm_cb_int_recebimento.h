#pragma once

// " :: Recebimentos ::", the import of a collector's receipts file: the seller, the branch and
// the file are chosen and "Salvar" enters the file into a new collection route in one
// transaction (receivables/integracao_recebimentos.h), telling its progress in a coloured log.

#include "framework/ui/frm_temp_new_form.h"

#include <QColor>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tarvo::collection {

class TfrmCBIntRecebimento : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCBIntRecebimento(QWidget *parent = nullptr);
    static QString Caption(); // " :: Recebimentos ::"

    void FormShow();
    void addLog(const QString &texto, const QColor &cor);
    void btnArquivoClick();
    void actSalvarExecute();

    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtArquivo = nullptr;
    QPushButton *btnArquivo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QTextEdit *mmLog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool mostrada_ = false;
};

} // namespace tarvo::collection
