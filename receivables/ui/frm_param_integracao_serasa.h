#pragma once

// ":: Parâmetros Integração Serasa ::": one row per branch of the current company with the
// folders of the credit bureau's reciprocity files, the periodicity of the normal remittance and
// the name shown for a customer. Saves and deletes are audited with the row.

#include "commercial/ui/frm_registro_comercial.h"

#include <functional>

class QComboBox;
class QPushButton;

namespace tarvo::receivables {

class TfrmParamIntegracaoSerasa : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmParamIntegracaoSerasa(QWidget *parent = nullptr);
    TfrmParamIntegracaoSerasa(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Parâmetros Integração Serasa ::"

    void actSalvarExecute() override;
    // The folder buttons: only while editing; a blank choice changes nothing.
    void btnDirRemessaClick();
    void btnDirConciliacaoClick();

    // The folder chooser (TfrmDir, modal at 550, 200); tests replace it.
    std::function<QString(QWidget *parent)> escolhePasta;

    QComboBox *dblcbFilial = nullptr;
    QLineEdit *dbedtDirRemessa = nullptr;
    QLineEdit *dbedtDirConciliacao = nullptr;
    QComboBox *dbcbbPeriodo = nullptr;
    QComboBox *dbcbbTipoCli = nullptr;
    QPushButton *btnDirRemessa = nullptr;
    QPushButton *btnDirConciliacao = nullptr;

protected:
    void novoRegistro() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    void antesDeExcluir() override;
    void aoExcluir() override;

private:
    void escolhePastaPara(const QString &field);
    void gravaAuditoria(const QString &acao, const QString &anterior, const QString &atual);
    QString imagemAnterior_;
    QString imagemExcluida_;
};

} // namespace tarvo::receivables
