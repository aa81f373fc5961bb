#pragma once

// ":: Parâmetros Gerais ::": the company's GPS tracking parameters of the sales force and of
// deliveries, one page each, with the capture interval and client id of the handheld
// configuration. Alterar, Salvar and Cancelar follow the sales force's row.

#include "framework/ui/frm_modelo_form_padrao.h"
#include "salesforce/parametros_gps.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace tarvo::salesforce {

class TfrmParametrosGerais : public TfrmModeloFormPadrao {
    Q_OBJECT
public:
    explicit TfrmParametrosGerais(QWidget *parent = nullptr);
    ~TfrmParametrosGerais() override;

    static QString Caption(); // ":: Parâmetros Gerais ::"

    void FormShow();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    bool emEdicao() const { return editando_; }

    struct Pagina {
        QWidget *pagina = nullptr;
        std::array<QCheckBox *, 7> dias{};
        std::array<QLineEdit *, 7> inicio{};
        std::array<QLineEdit *, 7> fim{};
        std::array<QLineEdit *, 3> urls{};
        QLineEdit *idAutenticacao = nullptr;
        QSpinBox *intervalo = nullptr;
    };
    QTabWidget *pgcPrincipal = nullptr;
    Pagina zar, rov;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    QWidget *montaPagina(Pagina &p, bool rovIduroziv);
    void mostra(const ParametrosGeraisGps &p);
    ParametrosGeraisGps lidos() const;
    void habilita(bool edicao);

    ParametrosGeraisGps atual_;
    bool editando_ = false;
};

} // namespace tarvo::salesforce
