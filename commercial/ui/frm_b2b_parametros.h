#pragma once

// ":: Parâmetros B2B ::": the B2B web stores of the company's branches. The store's access
// token is write-only: it is never shown, and left empty on a change it keeps the stored one.

#include "commercial/ui/frm_registro_comercial.h"

class QComboBox;
class QLineEdit;

namespace tarvo::commercial {

class TfrmB2BParametros : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmB2BParametros(QWidget *parent = nullptr);
    TfrmB2BParametros(db::Database &db, QWidget *parent);

    void actNovoExecute() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;

    QComboBox *dblkpFilial = nullptr;
    QLineEdit *dbedtIdLoja = nullptr;
    QLineEdit *edtToken = nullptr;
    QComboBox *dblkpListaPreco = nullptr;
    QComboBox *dblkpTipoMovto = nullptr;
    QList<QComboBox *> status; // the six stages, top to bottom

protected:
    void novoRegistro() override;
    void registroMudou() override;
    Recusa verificaExclusao() override;
    void antesDeExcluir() override;
    void aoExcluir() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    // The six status lists of the branch and store shown.
    void carregaStatus();
    QString imagemExcluida_;
};

} // namespace tarvo::commercial
