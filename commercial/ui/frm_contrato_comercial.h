#pragma once

// ":: Contrato Comercial ::": discounts granted to the customers of a CNPJ root or a full CNPJ
// during a period. Every change and deletion of a contract is audited with it.

#include "commercial/ui/frm_registro_comercial.h"

class QCheckBox;
class QComboBox;

namespace tarvo::commercial {

class TfrmContratoComercial : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmContratoComercial(QWidget *parent = nullptr);
    TfrmContratoComercial(db::Database &db, QWidget *parent);

    QComboBox *dbcbxTipoInstrucao = nullptr;
    QComboBox *dbcbxCasasDecimais = nullptr;
    QCheckBox *dbckbDescontoFatura = nullptr;

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void antesDeExcluir() override;
    void aoExcluir() override;
    void registroMudou() override;

private:
    void gravaAuditoria(const QString &acao, const QString &anterior, const QString &atual);
    QString imagemAnterior_;
    QString imagemExcluida_;
};

} // namespace tarvo::commercial
