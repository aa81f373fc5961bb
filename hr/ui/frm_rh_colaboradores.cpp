/*
 * Runs the employee window: a searchable list on one tab, and on the other the full record spread
 * over field tabs and history tabs. dados_ supplies only the list and the Insert or Edit state,
 * while the record being worked on lives in atual, with its field map, history rows, experiences
 * and any newly chosen photo. The editors in principal are filled from atual.campos and read back
 * into it, and rules attached to the history pages change that same map. Saving passes the whole
 * of atual to GravaColaborador. The constructor must load lookups, build the field tabs, build the
 * history pages and attach the rules in that order.
 */
#include "hr/ui/frm_rh_colaboradores.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "hr/cargos_setores.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/picture_box.h"
#include "hr/ficha_registro.h"
#include "hr/historicos.h"
#include "hr/ui/frm_rh_experiencias.h"
#include "hr/ui/pagina_historico.h"
#include "hr/ui/rh_janela.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

using T = TipoCampo;

// Editors are looked up by column name, not by label, which is why "Série" and "UF" can appear
// twice. CARGO, SETOR and SALARIO are marked as not typed here: a new value arrives through the
// history pages, whose rules write it into the same field map.
QList<CampoRH> camposPrincipal(const QStringList &estados)
{
    return {{u"NUMERO_REGISTRO", u"Número de Registro ", T::Inteiro},
            {u"NOME", u"Colaborador", T::Texto, 60},
            {u"CPF", u"CPF", T::Texto, 11},
            {u"RG", u"RG", T::Texto, 9},
            {u"CTPS_NUMERO", u"C.T.P.S Nº", T::Texto, 20},
            {u"CTPS_SERIE", u"Série", T::Inteiro},
            {u"CTPS_UF", u"UF", T::Lista, 2, estados},
            {u"CTPS_RURAL_NUMERO", u"C.T.P.S (Rural) Nº", T::Texto, 20},
            {u"CTPS_RURAL_SERIE", u"Série", T::Inteiro},
            {u"CTPS_RURAL_UF", u"UF", T::Lista, 2, estados},
            {u"TITULO_ELEITOR", u"Título de Eleitor", T::Texto, 15},
            {u"TITULO_ELEITOR_ZONA", u"Zona", T::Texto, 3},
            {u"DATA_ADMISSAO", u"Data Admissão", T::Data},
            {u"DATA_DEMISSAO", u"Data de Demissão", T::Data},
            {u"MOTIVO_DEMISSAO", u"Motivo Demissão", T::Texto, 60},
            {u"CARGO", u"Cargo", T::Texto, 60, {}, true},
            {u"SETOR", u"Setor", T::Texto, 60, {}, true},
            {u"SALARIO", u"Salário", T::Decimal, 0, {}, true},
            {u"HORA_TRABALHO", u"Total de Horas", T::Texto, 5, {}, true},
            {u"HORA_TRABALHO_INICIO", u"Horário inicial", T::Hora},
            {u"HORA_TRABALHO_TERMINO", u"Horário término", T::Hora},
            {u"HORA_INTERVALO", u"Horário de intervalo", T::Hora},
            {u"FILIADO_SINDICATO", u"Filiado ao Sindicato", T::Texto, 60},
            {u"BENEFICIOS", u"Benefícios", T::Texto, 60},
            {u"USU_CRIACAO", u"Cadastro", T::Texto, 60, {}, true},
            {u"DATA_CRIACAO", u"Data Hr. Criação", T::Texto, 0, {}, true},
            {u"USU_ALTERACAO", u"Alteração", T::Texto, 60, {}, true},
            {u"DATA_ALTERACAO", u"Data Hr. Alteração", T::Texto, 0, {}, true}};
}

// The two lists run in parallel, so nomes[i] and codigos[i] describe the same city. Their order is
// also the order of cidades_, and montaPaginas relies on that when it turns a combo box index into
// a state.
QList<CampoRH> camposCaracteristicas(const QList<CidadeRH> &cidades)
{
    QStringList nomes;
    QVariantList codigos;
    for (const CidadeRH &c : cidades) {
        nomes << c.nome;
        codigos << c.codigo;
    }
    return {{u"CARACTERISTICAS_COR", u"Cor", T::Lista, 40, CoresColaborador()},
            {u"CARACTERISTICAS_CABELO", u"Cabelo", T::Texto, 40},
            {u"CARACTERISTICAS_BARBA", u"Barba", T::Texto, 40},
            {u"CARACTERISTICAS_BIGODE", u"Bigode", T::Texto, 40},
            {u"CARACTERISTICAS_OLHOS", u"Olhos", T::Texto, 40},
            {u"CARACTERISTICAS_SINAIS", u"Sinais", T::Texto, 40},
            {u"CARACTERISTICAS_ALTURA", u"Altura", T::Texto, 5},
            {u"CARACTERISTICAS_PESO", u"Peso", T::Texto, 5},
            {u"DATA_NASCIMENTO", u"Data de Nascimento", T::Data},
            {u"NACIONALIDADE", u"Nacionalidade", T::Texto, 40},
            {u"NATURALIDADE", u"Naturalidade", T::Texto, 40},
            {u"NATURALIDADE_CIDADE", u"Cidade", T::ListaCodigo, 0, nomes, false, codigos},
            {u"NATURALIDADE_UF", u"UF", T::Texto, 2, {}, true},
            {u"ESTADO_CIVIL", u"Estado Civil", T::Texto, 20},
            {u"NOME_CONJUGE", u"Nome cônjuge", T::Texto, 60},
            {u"ESCOLARIDADE", u"Escolaridade", T::Lista, 50, Escolaridades()},
            {u"CADASTRO_MAE", u"Filho(a) de Mãe", T::Texto, 60},
            {u"CADASTRO_PAI", u"Filho(a) de Pai", T::Texto, 60},
            {u"CART_HABILITACAO", u"Cart. Nac. Habilitação", T::Texto, 20},
            {u"CERT_MILITAR", u"Cert. Militar", T::Texto, 20},
            {u"CERT_MILITAR_SERIE", u"Série", T::Texto, 2},
            {u"CERT_MILITAR_CATEG", u"Categoria", T::Texto, 2}};
}

// FGTS_OPTANTE cannot be typed; a new employee gets "S" for it in actNovoExecute. The bank is
// chosen from the list passed in.
QList<CampoRH> camposFgts(const QStringList &bancos)
{
    return {{u"FGTS_OPTANTE", u"Optante por FGTP", T::Texto, 1, {}, true},
            {u"FGTS_DATA_OPCAO", u"Data da opção", T::Data},
            {u"FGTS_BANCO", u"Banco depositário", T::Lista, 40, bancos}};
}

// The two SimNao columns each control another field of this list: montaPaginas opens or closes the
// spouse's name and the number of children according to the answer.
QList<CampoRH> camposEstrangeiro()
{
    return {{u"ESTRANGEIRO_CARTEIRA", u"Número Carteira ", T::Texto, 20},
            {u"ESTRANGEIRO_REGISTRO_NUMERO", u"Número de Registro ", T::Texto, 20},
            {u"ESTRANGEIRO_CASADOCOMBRA", u"Casado(a) com Brasileiro(a) ", T::SimNao},
            {u"ESTRANGEIRO_NOME_CONJUGE", u"Nome cônjuge", T::Texto, 60},
            {u"ESTRANGEIRO_FILHOS", u"Filho(s) Brasileiros", T::SimNao},
            {u"ESTRANGEIRO_FILHO_NUMEROS", u"Número de filhos", T::Inteiro},
            {u"ESTRANGEIRO_DATA_CHEGADA", u"Data de chegada ", T::Data},
            {u"ESTRANGEIRO_NATURALIZADO", u"Naturalizado", T::Texto, 30},
            {u"ESTRANGEIRO_DECRETO", u"Decreto Nº", T::Texto, 20}};
}

QList<CampoRH> camposPis()
{
    return {{u"INTEG_SOCIAL_DATA_CADASTRO", u"Data de cadastro", T::Data},
            {u"INTEG_SOCIAL_SOB_NUMERO", u"Sob Nº", T::Texto, 20},
            {u"INTEG_SOCIAL_DEP_BANCO", u"Dep. Banco", T::Texto, 40},
            {u"INTEG_SOCIAL_ENDERECO", u"Endereço", T::Texto, 60},
            {u"INTEG_SOCIAL_CODAG", u"Código agência", T::Inteiro},
            {u"INTEG_SOCIAL_CODBANCO", u"Código banco", T::Inteiro},
            {u"INTEG_SOCIAL_ENDERECOAG", u"Endereço banco", T::Texto, 60},
            {u"INTEG_SOCIAL_OBS", u"Observação", T::Texto, 60}};
}

// Walks the dataset from its first row and leaves it past the last one. An empty dataset gives an
// empty list.
QStringList nomes(db::Dataset &d)
{
    QStringList out;
    for (d.First(); !d.Eof(); d.Next())
        out << d.FieldByName(u"DESCRICAO"_s).AsString();
    return out;
}

} // namespace

TfrmRHColaboradores::TfrmRHColaboradores(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection()),
      rh_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmRHColaboradores"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaDepartamentoPessoal(), 1, 1);
    setDataset(&dados_);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Colaborador"_s);
    rdbOpc3->setText(u"CPF"_s);
    rdbOpc2->setChecked(true);
    SoDigitosNaPesquisa(edtTxtPesquisa, {rdbOpc1, rdbOpc3});
    // Positions, sectors and cities must be loaded before the pages are built: montaHistoricos
    // reads the two datasets for its lists, and montaPaginas fills the city combo box from
    // cidades_.
    rh_.AbreCargos(db::currentCompany());
    rh_.AbreSetores(db::currentCompany());
    cidades_ = CidadesRH(*dados_.database(), db::currentCompany());
    montaPaginas();
    montaHistoricos();
    ligaRegras();
    connect(ckbTodosRegistros, &QCheckBox::toggled, this,
            [this](bool t) { PesquisaColaboradores(t); });
    rebindAction(actNovo, &TfrmRHColaboradores::actNovoExecute);
    rebindAction(actAlterar, &TfrmRHColaboradores::actAlterarExecute);
    rebindAction(actCancelar, &TfrmRHColaboradores::actCancelarExecute);
    rebindAction(actSalvar, &TfrmRHColaboradores::actSalvarExecute);
    rebindAction(actExcluir, &TfrmRHColaboradores::actExcluirExecute);
    tlbImprimir = new QAction(u"Imprimir"_s, this);
    tlbImprimir->setObjectName(u"tlbImprimir"_s);
    tlbPrincipal->addAction(tlbImprimir);
    connect(tlbImprimir, &QAction::triggered, this, [this] { guardedCall([this] { tlbImprimirClick(); }); });
    // Opening the detail tab while browsing loads the full record of the selected row. During an
    // edit this is skipped, because a reload would replace atual and lose what has been typed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcPrincipal->widget(i) == tbsDetalhe && !editando() && !dados_.IsEmpty())
            carregaRegistro(dados_.FieldByName(u"COD_COLABORADOR"_s).AsInteger());
    });
}

TfrmRHColaboradores::~TfrmRHColaboradores()
{
    // The base class outlives dados_ during destruction, so its pointer is cleared while the
    // dataset still exists.
    setDataset(nullptr);
}

QString TfrmRHColaboradores::Caption()
{
    return u":: Colaboradores ::"_s;
}

// Builds the five field tabs on the single editor set principal, so one call to le, mostra or
// habilita reaches the fields of all five. The tab titles matter beyond display: a refusal names
// its page by title, and the code that brings that page forward compares the text exactly.
void TfrmRHColaboradores::montaPaginas()
{
    auto *l = new QVBoxLayout(tbsDetalhe);
    pgcColaborador = new QTabWidget(tbsDetalhe);
    pgcColaborador->setObjectName(u"pgcColaborador"_s);
    l->addWidget(pgcColaborador);
    auto *pagPrincipal = new QWidget(pgcColaborador);
    pagPrincipal->setObjectName(u"tbsPrincipal"_s);
    auto *g = new QGridLayout(pagPrincipal);
    db::Database &db = *dados_.database();
    principal.monta(pagPrincipal, g, camposPrincipal(EstadosRH(db)), 3);
    cbAtivo = new QCheckBox(u"Ativo"_s, pagPrincipal);
    cbAtivo->setObjectName(u"cbAtivo"_s);
    cxbtnExperiencia = new QPushButton(u"Experiências"_s, pagPrincipal);
    cxbtnExperiencia->setObjectName(u"cxbtnExperiencia"_s);
    // The first callback supplies the picture: a photo chosen in this edit wins over the stored
    // one. atual.foto is optional, so unset means "no change", while a set but empty value still
    // replaces the stored photo. The second callback keeps new bytes in atual only; they reach the
    // database with the save.
    imgColaborador = new ui::PictureBox(
        {[this] { return atual.foto ? *atual.foto : fotoGravada_; },
         [this](const QByteArray &bytes) {
             atual.foto = bytes;
             return true;
         },
         [](const QImage &i) { return ComoJpeg(i); }},
        pagPrincipal);
    imgColaborador->setObjectName(u"imgColaborador"_s);
    imgColaborador->setToolTip(u"Imagem Colaborador"_s);
    imgColaborador->titulo = u"Imagem Colaborador"_s;
    imgColaborador->formatoCarga = "JPEG";
    imgColaborador->filtroCarga = u"JPEG (*.jpg *.jpeg)"_s;
    imgColaborador->filtroGravacao = u"JPEG (*.jpg)"_s;
    imgColaborador->formatoGravacao = "JPEG";
    imgColaborador->setFixedSize(120, 150);
    // These fixed positions suit a grid of three label and editor pairs per row. The 28 fields of
    // the tab then take rows 0 to 9 and columns 0 to 5, leaving row 10 and column 6 free; a 31st
    // field would run into row 10.
    g->addWidget(cbAtivo, 10, 0);
    g->addWidget(cxbtnExperiencia, 10, 1);
    g->addWidget(imgColaborador, 0, 6, 6, 1, Qt::AlignTop);
    g->setRowStretch(11, 1);
    pgcColaborador->addTab(pagPrincipal, u"Principal"_s);
    const struct {
        const char16_t *titulo;
        QList<CampoRH> campos;
    } outras[] = {{u"Características", camposCaracteristicas(cidades_)},
                  {u"FGTS", camposFgts(BancosRH(db, db::currentCompany()))},
                  {u"Estrangeiro", camposEstrangeiro()},
                  {u"Integração Social (PIS)", camposPis()}};
    for (const auto &o : outras) {
        auto *p = new QWidget(pgcColaborador);
        auto *grade = new QGridLayout(p);
        principal.monta(p, grade, o.campos, 3);
        // A far row takes all the spare height, which keeps the fields together at the top of the
        // tab.
        grade->setRowStretch(20, 1);
        pgcColaborador->addTab(p, QString::fromUtf16(o.titulo));
    }
    // Uses clicked and not toggled: setChecked in mostraRegistro emits toggled but not clicked, so
    // merely showing a record does not run cbAtivoClick, which can empty the dismissal fields.
    connect(cbAtivo, &QCheckBox::clicked, this, [this] { cbAtivoClick(); });
    // Choosing the birthplace's city copies its state.
    auto *cidade = qobject_cast<QComboBox *>(principal.editor(u"NATURALIDADE_CIDADE"_s));
    // activated fires only when the user picks an entry, not when a record is shown. The index
    // goes straight into cidades_, so the combo box must hold the cities in that order with no
    // extra entry in front.
    connect(cidade, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= cidades_.size() || !editando())
            return;
        // The state is written to the map and to its box together, so the two agree without
        // rereading all the editors.
        atual.campos[u"NATURALIDADE_UF"_s] = cidades_[i].uf;
        qobject_cast<QLineEdit *>(principal.editor(u"NATURALIDADE_UF"_s))->setText(cidades_[i].uf);
    });
    // "Sim" opens the dependent field, "Não" closes and empties it.
    const struct {
        const char16_t *escolha;
        const char16_t *dependente;
    } dependencias[] = {{u"ESTRANGEIRO_CASADOCOMBRA", u"ESTRANGEIRO_NOME_CONJUGE"},
                        {u"ESTRANGEIRO_FILHOS", u"ESTRANGEIRO_FILHO_NUMEROS"}};
    for (const auto &d : dependencias) {
        auto *escolha = qobject_cast<QComboBox *>(principal.editor(QString::fromUtf16(d.escolha)));
        auto *dependente =
            qobject_cast<QLineEdit *>(principal.editor(QString::fromUtf16(d.dependente)));
        connect(escolha, &QComboBox::activated, this, [escolha, dependente] {
            // Entry 0 is "Sim". Picking "Não" gives index 1, so sim is false and the dependent box
            // is both disabled and emptied, leaving no stale spouse name or child count behind.
            const bool sim = escolha->currentIndex() == 0;
            dependente->setEnabled(sim);
            if (!sim)
                dependente->clear();
        });
    }
    connect(cxbtnExperiencia, &QPushButton::clicked, this, [this] { cxbtnExperienciaClick(); });
}

// Each page sits in paginas at the number of its Historico value, the same index mostraRegistro
// uses for atual.historicos, so the two must stay aligned. A page gets two lists: the editors for
// one row, then the columns and headings of its grid.
void TfrmRHColaboradores::montaHistoricos()
{
    using P = PaginaHistorico;
    // The names are read once, while the window is built. A position or sector added later shows
    // up in these lists after the window is opened again.
    const QStringList cargos = nomes(rh_.adodtsCargos);
    const QStringList setores = nomes(rh_.adodtsSetores);
    paginas[int(Historico::AltCargoSetor)] = new P(
        u"AltCargo"_s,
        {{u"ALT_CARGO", u"Cargo", T::Lista, 60, cargos},
         {u"ALT_SETOR", u"Setor", T::Lista, 60, setores},
         {u"DATA_ALTERACAO_CARGO", u"Data de Alt.", T::Data}},
        {{u"ALT_CARGO", u"Cargo"}, {u"ALT_SETOR", u"Setor"},
         {u"DATA_ALTERACAO_CARGO", u"Data de Alteração"}});
    paginas[int(Historico::AjusteSalarial)] = new P(
        u"AjusteSalario"_s,
        {{u"TIPO_ALT", u"Tipo", T::Lista, 40, TiposAjusteSalarial()},
         {u"PERCENTUAL_ALT", u"% Alteração", T::Decimal},
         {u"SALARIO", u"Salário", T::Decimal},
         {u"MOTIVO_ALT", u"Motivo da Alt.", T::Texto, 60},
         {u"DATA_AJUSTE_SALARIAL", u"Data de Alt.", T::Data},
         {u"CARGO_REF_SALARIO", u"Cargo ", T::Texto, 60, {}, true}},
        {{u"TIPO_ALT", u"Tipo de Alteração"}, {u"PERCENTUAL_ALT", u"% Alteração"},
         {u"SALARIO", u"Salário"}, {u"MOTIVO_ALT", u"Motivo"},
         {u"DATA_AJUSTE_SALARIAL", u"Data de Alteração"}, {u"CARGO_REF_SALARIO", u"Cargo"}});
    paginas[int(Historico::Ferias)] = new P(
        u"Ferias"_s,
        {{u"DATA_FERIAS_INICIAL", u"Data De ", T::Data},
         {u"DATA_FERIAS_RETORNO", u"à", T::Data},
         {u"DATA_REF_PERIODOINICIAL", u"Referente ao período", T::Data},
         {u"DATA_REF_PERIODOFINAL", u"à", T::Data}},
        {{u"DATA_FERIAS_INICIAL", u"Data - Início Férias "},
         {u"DATA_FERIAS_RETORNO", u"Data - Retorno Férias "},
         {u"DATA_REF_PERIODOINICIAL", u"Período ref."},
         {u"DATA_REF_PERIODOFINAL", u"Período até"}});
    paginas[int(Historico::ContribSind)] = new P(
        u"ContribSind"_s,
        {{u"COD_GUIACONTRIB", u"Guia Nº", T::Texto, 20},
         {u"SINDICATO", u"Sindicato", T::Texto, 60},
         {u"DATA_ALTERACAO_CONTRIB", u"Data", T::Data}},
        {{u"COD_GUIACONTRIB", u"Guia Nº"}, {u"SINDICATO", u"Sindicato"},
         {u"DATA_ALTERACAO_CONTRIB", u"Data de cadastro"}});
    paginas[int(Historico::Afastamento)] = new P(
        u"Afastamento"_s,
        {{u"MOTIVO", u"Motivo do afastamento ", T::Texto, 60},
         {u"DATA_AFASTAMENTO", u"Data do afastamento", T::Data},
         {u"DATA_ALTAAFASTAMENTO", u"Data de alta ", T::Data}},
        {{u"MOTIVO", u"Motivo"}, {u"DATA_AFASTAMENTO", u"Data do afastamento"},
         {u"DATA_ALTAAFASTAMENTO", u"Data de Alta"}});
    paginas[int(Historico::Documentos)] = new P(
        u"Documento"_s,
        {{u"TIPO_DOC", u"Tipo do Documento", T::ListaIndice, 0, TiposDocumento()},
         {u"OBSERVACAO", u"Observação", T::Texto, 150}},
        {{u"TIPO_DOC", u"Tipo Doc."}, {u"OBSERVACAO", u"Observação "}});
    pagina(Historico::Afastamento)->adicionaImagem(u"Anexar documento "_s);
    pagina(Historico::Documentos)->adicionaImagem(u"Anexar Documento"_s);
    // Tab order is decided here and does not depend on the enum's numbering. As with the field
    // tabs, the titles are what a refusal's page name is compared with.
    const struct {
        Historico h;
        const char16_t *titulo;
    } ordem[] = {{Historico::AltCargoSetor, u"Cargo e Setor"},
                 {Historico::AjusteSalarial, u"Salários"},
                 {Historico::Ferias, u"Férias"},
                 {Historico::ContribSind, u"Contribuição Sindical"},
                 {Historico::Afastamento, u"Afastamento"},
                 {Historico::Documentos, u"Documentos"}};
    for (const auto &o : ordem) {
        PaginaHistorico *p = pagina(o.h);
        // The pages were created without a parent; this gives them an owner.
        p->setParent(pgcColaborador);
        // The page asks the window through this callback, so it sees the current Insert or Edit
        // state at the moment of asking.
        p->colaboradorEditando = [this] { return editando(); };
        pgcColaborador->addTab(p, QString::fromUtf16(o.titulo));
    }
}

// Connects the history pages to the rule functions. The handlers outlive this method, so they copy
// the two local helpers below, while db refers to the object behind dados_ and not to a local one.
// The pages must already exist, so this runs after montaHistoricos.
void TfrmRHColaboradores::ligaRegras()
{
    db::Database &db = *dados_.database();
    // Brings forward the tab whose title equals the refusal's page. An accepted result or one
    // without a page leaves the current tab alone.
    const auto mostraPagina = [this](const RecusaRH &r) {
        for (int i = 0; i < pgcColaborador->count(); ++i)
            if (!r.pagina.isEmpty() && pgcColaborador->tabText(i) == r.pagina)
                pgcColaborador->setCurrentIndex(i);
    };
    // The employee as edited so far, changed by a history row and shown again.
    const auto mudaColaborador = [this](const std::function<void(LinhaRH &)> &muda) {
        // Reads the editors first, because mostra repaints all of them from the map; without this
        // step, text typed but not yet collected would be overwritten.
        principal.le(atual.campos);
        muda(atual.campos);
        principal.mostra(atual.campos);
    };
    PaginaHistorico *cargo = pagina(Historico::AltCargoSetor);
    cargo->validaSalvar = [](LinhaRH &l) { return ValidaAlteracaoCargo(l, UsuarioAtualRH().apelido); };
    // The row holds names, not codes, so position and sector are looked up by name within the
    // current company before being applied. The result goes to the employee in memory and is
    // stored only when the employee is saved.
    cargo->aoPostar = [&db, mudaColaborador](const LinhaRH &l) {
        mudaColaborador([&](LinhaRH &c) {
            const int e = db::currentCompany();
            AplicaAlteracaoCargo(c, l, CargoPorNome(db, e, l.value(u"ALT_CARGO"_s).toString()),
                                 SetorPorNome(db, e, l.value(u"ALT_SETOR"_s).toString()));
        });
    };
    cargo->podeRemover = [this, mostraPagina](const LinhaRH &l) {
        // Collects the editors first, so the rule judges the record as it stands on screen and not
        // as it was loaded.
        principal.le(atual.campos);
        RecusaRH r = PodeRemoverAlteracaoCargo(atual.campos, l, UsuarioAtualRH().apelido);
        mostraPagina(r);
        return r;
    };
    // Runs once the row is gone, so linhaAtual is whichever row is current now, or null when none
    // is left. In that case the rule receives a null row and two empty lookups; otherwise the
    // remaining row's position and sector go back into the employee.
    cargo->aposRemover = [&db, cargo, mudaColaborador] {
        mudaColaborador([&](LinhaRH &c) {
            const LinhaRH *l = cargo->linhaAtual();
            const int e = db::currentCompany();
            RestauraCargoSetor(
                c, l, l ? CargoPorNome(db, e, l->value(u"ALT_CARGO"_s).toString()) : std::nullopt,
                l ? SetorPorNome(db, e, l->value(u"ALT_SETOR"_s).toString()) : std::nullopt);
        });
    };
    PaginaHistorico *salario = pagina(Historico::AjusteSalarial);
    // Refuses before an adjustment is started, showing the reason and its page; the returned false
    // tells the page not to go on. The position is copied into the row, so the adjustment keeps
    // the one that applied when it was made, even if the employee changes position later.
    salario->aoAdicionar = [this, mostraPagina](LinhaRH &l) {
        principal.le(atual.campos);
        const RecusaRH r = PodeAdicionarAjuste(atual.campos, UsuarioAtualRH().apelido);
        MostraRecusa(r);
        mostraPagina(r);
        l[u"CARGO_REF_SALARIO"_s] = atual.campos.value(u"CARGO"_s);
        return r.aceita();
    };
    salario->validaSalvar = [](LinhaRH &l) { return ValidaAjusteSalarial(l, UsuarioAtualRH().apelido); };
    // The salary moves only when the adjustment posts: a refused or cancelled row leaves it.
    salario->aoPostar = [mudaColaborador](const LinhaRH &l) {
        mudaColaborador([&](LinhaRH &c) { AplicaAjusteSalarial(c, l); });
    };
    salario->podeRemover = [this, mostraPagina](const LinhaRH &l) {
        principal.le(atual.campos);
        RecusaRH r = PodeRemoverAjuste(atual.campos, l, UsuarioAtualRH().apelido);
        mostraPagina(r);
        return r;
    };
    // Leaving the percentage box proposes a salary worked out from the floor salary of the
    // employee's position, not from the present salary. Without a pending row, a known position, a
    // floor or a percentage, the salary box keeps its content.
    if (auto *pct = qobject_cast<QLineEdit *>(salario->editores.editor(u"PERCENTUAL_ALT"_s)))
        connect(pct, &QLineEdit::editingFinished, this, [this, &db, salario, pct] {
            if (!salario->pendente())
                return;
            const std::optional<Cargo> c = CargoPorNome(
                db, db::currentCompany(), atual.campos.value(u"CARGO"_s).toString());
            if (!c || !c->salarioPiso || pct->text().trimmed().isEmpty())
                return;
            // A scratch row: le turns the typed percentage into a number, and only the formatted
            // result, with two decimals, goes to the salary box. The real row is untouched here.
            LinhaRH l;
            salario->editores.le(l);
            l[u"SALARIO"_s] =
                SalarioPorPercentual(*c->salarioPiso, l.value(u"PERCENTUAL_ALT"_s).toDouble());
            if (auto *s = qobject_cast<QLineEdit *>(salario->editores.editor(u"SALARIO"_s)))
                s->setText(formatFloat(l.value(u"SALARIO"_s).toDouble(), 2));
        });
    // Vacations, leaves and documents get a check before posting but no aoPostar, so their rows do
    // not alter the employee's main fields. The ContribSind page has no handler set in this
    // method.
    pagina(Historico::Ferias)->validaSalvar = [](LinhaRH &l) {
        return ValidaFerias(l, UsuarioAtualRH().apelido);
    };
    pagina(Historico::Afastamento)->validaSalvar = [](LinhaRH &l) {
        return ValidaAfastamento(l, UsuarioAtualRH().apelido);
    };
    pagina(Historico::Documentos)->validaSalvar = [](LinhaRH &l) {
        return ValidaDocumento(l, UsuarioAtualRH().apelido);
    };
}

// The dataset's state is the single sign of an edit in progress. The tab loader, the history
// pages, the photo-independent field rules and the printing all ask here.
bool TfrmRHColaboradores::editando() const
{
    return dados_.State() == db::DatasetState::Insert || dados_.State() == db::DatasetState::Edit;
}

// The template prepares itself first, then the full list is loaded and the window starts in
// browsing mode, with the first tab in front and the editors locked.
void TfrmRHColaboradores::FormShow()
{
    ui::TfrmTempManut::FormShow();
    PesquisaColaboradores(true);
    pgcColaborador->setCurrentIndex(0);
    for (PaginaHistorico *p : paginas)
        p->ControlaBotoes(true);
    principal.habilita(false);
}

// The search column follows the radio buttons, with the name as the fallback when neither code nor
// CPF is chosen. An empty text lists everyone. If Open fails, the method stops before the column
// setup, which needs the opened query's fields.
void TfrmRHColaboradores::PesquisaColaboradores(bool todos)
{
    const QString coluna = rdbOpc1->isChecked()   ? u"COD_COLABORADOR"_s
                           : rdbOpc3->isChecked() ? u"CPF"_s
                                                  : u"NOME"_s;
    const ConsultaRH c = ConsultaColaboradores(db::currentCompany(), coluna, edtTxtPesquisa->text(),
                                               ckbPorSemelhanca->isChecked(),
                                               todos || edtTxtPesquisa->text().isEmpty());
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const QStringList visiveis{u"COD_COLABORADOR"_s, u"NUMERO_REGISTRO"_s, u"NOME"_s,
                               u"CPF"_s,           u"RG"_s,              u"DATA_ADMISSAO"_s,
                               u"USU_CRIACAO"_s,   u"DATA_CRIACAO"_s,    u"DATA_ALTERACAO"_s,
                               u"USU_ALTERACAO"_s};
    const QStringList titulos{u"Código"_s,          u"Número de Registro "_s, u"Colaborador"_s,
                              u"CPF"_s,             u"RG"_s,                  u"Data Admissão"_s,
                              u"Usuário Criação"_s, u"Data Hr. Criação"_s,    u"Data Hr. Alteração"_s,
                              u"Usuário Alteração"_s};
    // The lists above are matched by position: DATA_ADMISSAO is entry 5 in visiveis and gets
    // titulos[5], "Data Admissão". Columns not listed are hidden. A new column needs an entry at
    // the same place in both lists, or the headings shift or the index runs past the end.
    for (int i = 0; i < dados_.FieldCount(); ++i) {
        db::Field &f = dados_.Fields(i);
        const qsizetype k = visiveis.indexOf(f.FieldName());
        f.SetVisible(k >= 0);
        if (k >= 0)
            f.SetDisplayLabel(titulos[k]);
    }
}

// Replaces atual entirely, so unsaved changes are lost; callers use it when browsing or at the
// very start of an edit. A code of 0 or less, a missing employee or a failed read all end in a
// blank record instead of leaving the previous one on screen.
void TfrmRHColaboradores::carregaRegistro(int codigo)
{
    std::optional<ColaboradorRH> lido;
    try {
        lido = codigo > 0 ? CarregaColaborador(*dados_.database(), db::currentCompany(), codigo)
                          : std::nullopt;
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    atual = lido ? *lido : ColaboradorRH{};
    // The photo has its own try block, so a failure here empties the picture but still lets the
    // employee's data be shown.
    try {
        fotoGravada_ = codigo > 0 ? CarregaImagemColaborador(*dados_.database(),
                                                             db::currentCompany(), codigo)
                                  : QByteArray();
    } catch (const std::exception &e) {
        fotoGravada_.clear();
        MensagemSistema(u"Erro ao carregar a imagem do Colaborador! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    mostraRegistro();
}

// Has to run after atual is replaced: the history pages are handed pointers into it and need to
// load the new rows.
void TfrmRHColaboradores::mostraRegistro()
{
    principal.mostra(atual.campos);
    // Anything other than "N" counts as active, so a blank record, which has no ATIVO value,
    // appears ticked.
    cbAtivo->setChecked(atual.campos.value(u"ATIVO"_s).toString() != u"N"_s);
    for (int i = 0; i < kHistoricos; ++i)
        paginas[i]->carrega(&atual.historicos[i]);
    mostraFoto();
}

void TfrmRHColaboradores::mostraFoto()
{
    imgColaborador->mostra();
}

// An active employee has no dismissal, so the date and reason are disabled and emptied. For an
// inactive one they are enabled, yet stay read-only unless an edit is in progress: unticked while
// editing gives read-only false, unticked while browsing gives true.
void TfrmRHColaboradores::cbAtivoClick()
{
    const bool ativo = cbAtivo->isChecked();
    for (const QString &c : {u"DATA_DEMISSAO"_s, u"MOTIVO_DEMISSAO"_s}) {
        auto *e = qobject_cast<QLineEdit *>(principal.editor(c));
        e->setReadOnly(ativo || !editando());
        e->setEnabled(!ativo);
        if (ativo)
            e->clear();
    }
}

void TfrmRHColaboradores::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may not have started the insert; without this test the record on screen would
    // be replaced by defaults for nothing.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    // The default dates come from the database server, so a wrong workstation clock does not
    // affect them.
    const QDateTime agora = dados_.database()->serverDateTime();
    atual = ColaboradorRH{};
    // RESIDENCIA has no editor on the tabs, so a new record receives its value here.
    atual.campos = {{u"FGTS_OPTANTE"_s, u"S"_s},         {u"ESTRANGEIRO_FILHOS"_s, u"N"_s},
                    {u"ESTRANGEIRO_CASADOCOMBRA"_s, u"N"_s}, {u"RESIDENCIA"_s, u"S"_s},
                    {u"ATIVO"_s, u"S"_s},                {u"DATA_ADMISSAO"_s, agora},
                    {u"FGTS_DATA_OPCAO"_s, agora}};
    fotoGravada_.clear();
    mostraRegistro();
    // habilita opens the editors as a group; cbAtivoClick has to follow it to close the dismissal
    // fields again, since a new employee starts as active.
    principal.habilita(true);
    imgColaborador->setEditando(true);
    cbAtivoClick();
    pgcColaborador->setCurrentIndex(0);
    principal.editor(u"NOME"_s)->setFocus();
}

void TfrmRHColaboradores::actAlterarExecute()
{
    // The code is taken before the template's action runs and changes the dataset's state; an
    // empty list gives 0.
    const int codigo = dados_.IsEmpty() ? 0 : dados_.FieldByName(u"COD_COLABORADOR"_s).AsInteger();
    ui::TfrmTempManut::actAlterarExecute();
    if (dados_.State() != db::DatasetState::Edit)
        return;
    // The edit starts from a fresh read of the database, because the detail tab may not have been
    // opened for this row and the list is not the full record.
    carregaRegistro(codigo);
    principal.habilita(true);
    imgColaborador->setEditando(true);
    cbAtivoClick();
    pgcColaborador->setCurrentIndex(0);
    principal.editor(u"NOME"_s)->setFocus();
}

// Nothing from the edit has been written yet, so cancelling means leaving edit mode and dropping
// the working copy, together with any history row still being typed.
void TfrmRHColaboradores::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    pgcColaborador->setCurrentIndex(0);
    atual = ColaboradorRH{};
    for (PaginaHistorico *p : paginas)
        p->descartaPendente();
    principal.habilita(false);
    imgColaborador->setEditando(false);
}

// Gathers the screen into atual and lets GravaColaborador check and store everything in one call.
// An exception or a refusal returns early, with the window still in edit mode, so the user can
// correct the record and try again.
void TfrmRHColaboradores::actSalvarExecute()
{
    if (!editando())
        return;
    pgcColaborador->setCurrentIndex(0);
    principal.le(atual.campos);
    // The check box is not one of principal's editors, so le does not collect it and its value is
    // stored separately.
    atual.campos[u"ATIVO"_s] = cbAtivo->isChecked() ? u"S"_s : u"N"_s;
    // A history row that was started but not posted is left out of the save.
    for (PaginaHistorico *p : paginas)
        p->descartaPendente();
    // Null when the employee has no current leave row; the save receives it along with the record.
    const LinhaRH *afastamento = pagina(Historico::Afastamento)->linhaAtual();
    RecusaRH r;
    try {
        r = GravaColaborador(*dados_.database(), atual, UsuarioAtualRH(), afastamento);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        // Shows the CPF as it stands in atual after the attempt, so box and record agree.
        if (auto *cpf = qobject_cast<QLineEdit *>(principal.editor(u"CPF"_s)))
            cpf->setText(atual.campos.value(u"CPF"_s).toString());
        // The page is brought forward before the refusal is shown, so the editor concerned is on a
        // visible tab by then.
        for (int i = 0; i < pgcColaborador->count(); ++i)
            if (!r.pagina.isEmpty() && pgcColaborador->tabText(i) == r.pagina)
                pgcColaborador->setCurrentIndex(i);
        MostraRecusa(r, principal.editores());
        return;
    }
    // The code is copied first: once edit mode ends, a change of tab can reload atual. The cancel
    // below is deliberately the template's, since this class's own version would also blank the
    // working copy.
    const int codigo = atual.codigo;
    ui::TfrmTempManut::actCancelarExecute();
    principal.habilita(false);
    imgColaborador->setEditando(false);
    setStatus(u"Gravado"_s);
    PesquisaColaboradores(true);
    dados_.Locate(u"COD_COLABORADOR"_s, codigo);
    atual.foto.reset();
}

// The list is read again only after a successful deletion; on an exception the message is shown
// and the current rows remain.
void TfrmRHColaboradores::actExcluirExecute()
{
    if (dados_.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiColaborador(*dados_.database(), dados_.FieldByName(u"COD_COLABORADOR"_s).AsInteger(),
                          UsuarioAtualRH());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    PesquisaColaboradores(true);
}

// The dialog is given the working copy's list and is available only during an edit, so experiences
// are stored together with the employee.
void TfrmRHColaboradores::cxbtnExperienciaClick()
{
    if (!editando())
        return;
    TfrmRHExperiencias dialogo(atual.experiencias, this);
    dialogo.exec();
}

void TfrmRHColaboradores::tlbImprimirClick()
{
    // The sheet is printed from the database, so changes still on screen would be missing from it;
    // an open edit has to be finished first.
    if (editando()) {
        MensagemSistema(u"É necessário salvar ou cancelar o registro antes de realizar a impressão"
                        " da ficha do Colaborador"_s,
                        u"I"_s);
        return;
    }
    if (dados_.IsEmpty()) {
        MensagemSistema(u"Nenhum registro salvo para impressão."_s, u"I"_s);
        return;
    }
    db::Database &db = *dados_.database();
    // Loads the selected row afresh instead of using atual, which may be blank or belong to
    // another employee when the detail tab was not opened. If the employee no longer exists,
    // nothing is printed.
    const std::optional<ColaboradorRH> c = CarregaColaborador(
        db, db::currentCompany(), dados_.FieldByName(u"COD_COLABORADOR"_s).AsInteger());
    if (!c)
        return;
    report::ShowPreview(ImprimeFichaRegistro(c->campos, db.serverDateTime()), Caption(), this);
}

} // namespace tarvo::hr
