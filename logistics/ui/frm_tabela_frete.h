#pragma once

// "Tabela de Frete": the company's freight prices per kilogram with a minimum weight, by
// document type and optionally for one network and one city; alterations and deletions are
// written to the table audit.

#include "commercial/ui/frm_registro_comercial.h"
#include "logistics/regras/cadastros_logistica.h"

#include <optional>

namespace tarvo::logistics {

class TfrmTabelaFrete : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmTabelaFrete(QWidget *parent = nullptr);
    TfrmTabelaFrete(db::Database &db, QWidget *parent);

    void actNovoExecute() override;
    void actAlterarExecute() override;

protected:
    void novoRegistro() override;
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void depoisDeGravar(bool inserindo) override;
    commercial::Recusa verificaExclusao() override;
    void antesDeExcluir() override;
    void aoExcluir() override;

private:
    void cidadeEscolhida();
    // The network, city and type the entry had when its alteration began; none for a new one.
    std::optional<ChaveTabelaFrete> chaveAntes_;
    QString imagemAntes_;
    QString imagemExclusao_;
};

} // namespace tarvo::logistics
